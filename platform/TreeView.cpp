/*
 * Builds the tree view on QTreeWidget. Each TTreeNode is embedded in its own QTreeWidgetItem
 * subclass, so nodeOf turns an item back into its node by a cast, and the node reaches its item
 * through m_item. TTreeNodes adds items under a parent or as top-level items and keeps a count.
 * Deleting detaches the item first; fireAndFree then reports OnDeletion for each node, children
 * before parents, and frees the subtree. The widget subclass keeps its one column as wide as the
 * widest row seen, nests update holds, and shows a hint for rows that are cut off.
 */
#include "platform/TreeView.h"

#include "platform/Exception.h"
#include "platform/Graphics.h"
#include "platform/qt/CanvasImpl.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace vorn {

struct TreeNodeItem : public QTreeWidgetItem {
    // The embedded node points back at its item. Every item in this tree must be a TreeNodeItem,
    // because nodeOf casts without checking.
    explicit TreeNodeItem(TTreeView* owner) : node(owner) { node.m_item = this; }
    TTreeNode node;
};

namespace {

// A null item gives a null node, so a child or top-level lookup past the end gives nullptr.
TTreeNode* nodeOf(QTreeWidgetItem* item) { return item ? &static_cast<TreeNodeItem*>(item)->node : nullptr; }

class TreeWidget : public QTreeWidget {
public:
    explicit TreeWidget(QWidget* parent) : QTreeWidget(parent)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        setIconSize(QSize(16, 16));
        // 19 pixels is the starting indentation; SetIndent replaces it.
        setIndentation(19);
        viewport()->setAttribute(Qt::WA_Hover);
        // Whole node texts, and the tree scrolls sideways to them.
        setTextElideMode(Qt::ElideNone);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        header()->setStretchLastSection(false);
        header()->setMinimumSectionSize(1);
    }
    std::function<void()> onClick;
    // One layout pass for the whole subtree instead of one per node.
    void expandDeep(QTreeWidgetItem* item) { expandRecursively(indexFromItem(item)); }
    void hold()
    {
        // Holds are counted: updates stop at the first hold and resume only when the count returns
        // to 0, so BeginUpdate and EndUpdate must pair.
        if (m_holds++ == 0)
            setUpdatesEnabled(false);
    }
    void release()
    {
        if (--m_holds == 0)
            setUpdatesEnabled(true);
    }
    // After the tree was emptied its widest node is forgotten.
    void resetColumn()
    {
        // Without resetting, m_widest only grows, so the column would keep the width of nodes that
        // are gone.
        m_widest = 0;
        fitColumn();
    }

protected:
    // While held, a row added makes the view lay its shown rows out once, later, instead of searching them now for
    // the new row's parent; with a layout pending the view also skips that search when a row changes.
    void rowsInserted(const QModelIndex& parent, int start, int end) override
    {
        if (m_holds > 0)
            scheduleDelayedItemsLayout();
        QTreeWidget::rowsInserted(parent, start, end);
    }
    // The column spans the view and grows to the widest node shown so far, measured wherever the view scrolls to
    // (Qt's own measure of a column can miss the last rows); what was measured is kept, so the sideways extent does
    // not jump while scrolling.
    void updateGeometries() override
    {
        QTreeWidget::updateGeometries();
        fitColumn();
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTreeWidget::scrollContentsBy(dx, dy);
        if (dy != 0)
            fitColumn();
    }
    // The hint shows a node's whole text when the node does not fit in the view.
    bool viewportEvent(QEvent* event) override
    {
        // Every tooltip event over the viewport is consumed here. The hint appears only over a row
        // whose left edge is scrolled off or whose text runs past the viewport's right edge;
        // otherwise any hint is hidden.
        if (event->type() != QEvent::ToolTip)
            return QTreeWidget::viewportEvent(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QRect rect = visualRect(index);
        const bool cut = index.isValid() &&
                         (rect.left() < 0 || rect.left() + sizeHintForIndex(index).width() > viewport()->width());
        if (cut)
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), rect);
        else
            QToolTip::hideText();
        return true;
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left click on a node selects; a click on empty space or with another button keeps the selection.
        if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
            QTreeWidget::mousePressEvent(event);
        else
            event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTreeWidget::mouseReleaseEvent(event);
        // OnClick fires on every left-button release after Qt has handled it, whether or not a
        // node is under the pointer.
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
    }

private:
    // The widest of the rows in view, indentation included, in the column's own coordinates.
    int widestShown() const
    {
        int widest = 0;
        const int bottom = viewport()->height();
        // Walks the rows from the top of the viewport downward and stops at the first row that
        // starts below the bottom. Adding horizontalOffset turns view coordinates into column
        // coordinates: a row at left 38 with offset 20 and a 100-pixel hint measures 158.
        for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
            const QRect rect = visualRect(index);
            if (rect.top() >= bottom)
                break;
            widest = std::max(widest, rect.left() + horizontalOffset() + sizeHintForIndex(index).width());
        }
        return widest;
    }
    void fitColumn()
    {
        m_widest = std::max(m_widest, widestShown());
        // The column is never narrower than the viewport, so it always spans the view.
        const int wanted = std::max(m_widest, viewport()->width());
        // The section is resized only when the width differs.
        if (wanted != columnWidth(0))
            header()->resizeSection(0, wanted);
    }
    int m_widest = 0;
    int m_holds = 0;
};

} // namespace

struct TTreeView::Impl {
    TreeWidget* widget = nullptr;
    TImageList* images = nullptr;
    std::vector<QIcon> icons; // one per image, made when first needed

    // With no list, or an image index outside it, the result is an empty icon. If the selected
    // index equals the image index or is out of range, the plain cached icon is returned;
    // otherwise a new icon shows the image normally and the selected image in the Selected mode.
    QIcon icon(int image, int selected)
    {
        if (!images || image < 0 || image >= images->Count())
            return QIcon();
        const auto& pixmaps = images->impl().images;
        // The cache is rebuilt when its size differs from the list's; SetImages also empties it.
        if (icons.size() != pixmaps.size()) {
            icons.clear();
            for (const QPixmap& pixmap : pixmaps)
                icons.emplace_back(pixmap);
        }
        if (selected == image || selected < 0 || selected >= images->Count())
            return icons[static_cast<std::size_t>(image)];
        QIcon both(pixmaps[static_cast<std::size_t>(image)]);
        both.addPixmap(pixmaps[static_cast<std::size_t>(selected)], QIcon::Selected);
        return both;
    }
};

void TTreeNode::SetText(const std::string& text)
{
    m_text = text;
    m_item->setText(0, qt::toQt(text));
}

void TTreeNode::SetImageIndex(int index)
{
    m_imageIndex = index;
    // The icon is rebuilt from both indexes whenever either one changes.
    m_item->setIcon(0, m_view->impl().icon(m_imageIndex, m_selectedIndex));
}

void TTreeNode::SetSelectedIndex(int index)
{
    m_selectedIndex = index;
    m_item->setIcon(0, m_view->impl().icon(m_imageIndex, m_selectedIndex));
}

TTreeNode* TTreeNode::Parent() const { return nodeOf(m_item->parent()); }

int TTreeNode::Count() const { return m_item->childCount(); }

TTreeNode* TTreeNode::Item(int index) const { return nodeOf(m_item->child(index)); }

TTreeNode* TTreeNode::GetFirstChild() const { return Item(0); }

TTreeNode* TTreeNode::GetNextSibling() const
{
    // One past the last child gives a null child, so the last sibling returns nullptr; an item in
    // no tree also gives nullptr.
    if (QTreeWidgetItem* parent = m_item->parent())
        return nodeOf(parent->child(parent->indexOfChild(m_item) + 1));
    QTreeWidget* tree = m_item->treeWidget();
    return tree ? nodeOf(tree->topLevelItem(tree->indexOfTopLevelItem(m_item) + 1)) : nullptr;
}

int TTreeNode::Index() const
{
    if (QTreeWidgetItem* parent = m_item->parent())
        return parent->indexOfChild(m_item);
    QTreeWidget* tree = m_item->treeWidget();
    // An item that has neither a parent nor a tree reports index 0.
    return tree ? tree->indexOfTopLevelItem(m_item) : 0;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (QTreeWidgetItem* p = m_item->parent(); p; p = p->parent())
        ++level;
    return level;
}

void TTreeNode::Expand(bool recurse)
{
    if (recurse)
        m_view->impl().widget->expandDeep(m_item);
    else
        m_item->setExpanded(true);
}

bool TTreeNode::Expanded() const { return m_item->isExpanded(); }

// The node is freed by this call, so it must not be used afterwards.
void TTreeNode::Delete() { m_view->Items()->Delete(this); }

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text)
{
    // The unique_ptr owns the new item until attach hands it to Qt.
    auto item = std::make_unique<TreeNodeItem>(&m_view);
    item->node.m_text = text;
    item->setText(0, qt::toQt(text));
    return attach(parent, std::move(item));
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data)
{
    TTreeNode* node = AddChild(parent, text);
    node->SetData(data);
    return node;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data, int imageIndex,
                                      int selectedIndex)
{
    // This overload fills the fields directly, so the icon is built once from both indexes instead
    // of once per setter.
    auto item = std::make_unique<TreeNodeItem>(&m_view);
    TTreeNode& node = item->node;
    node.m_text = text;
    node.m_data = data;
    node.m_imageIndex = imageIndex;
    node.m_selectedIndex = selectedIndex;
    item->setText(0, qt::toQt(text));
    item->setIcon(0, m_view.impl().icon(imageIndex, selectedIndex));
    return attach(parent, std::move(item));
}

TTreeNode* TTreeNodes::attach(TTreeNode* parent, std::unique_ptr<TreeNodeItem> item)
{
    TTreeNode* node = &item->node;
    // A null parent makes the node a top-level item.
    if (parent)
        parent->m_item->addChild(item.release());
    else
        m_view.impl().widget->addTopLevelItem(item.release());
    // m_count counts every node in the tree; fireAndFree takes one off for each node it frees.
    ++m_count;
    return node;
}

void TTreeNodes::BeginUpdate() { m_view.impl().widget->hold(); }

void TTreeNodes::EndUpdate() { m_view.impl().widget->release(); }

void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node)
        return;
    TreeNodeItem* item = node->m_item;
    // The item is detached before any notification, so OnDeletion handlers see the node already
    // out of the tree.
    if (QTreeWidgetItem* parent = item->parent())
        parent->takeChild(parent->indexOfChild(item));
    else
        m_view.impl().widget->takeTopLevelItem(m_view.impl().widget->indexOfTopLevelItem(item));
    fireAndFree(item);
}

void TTreeNodes::Clear()
{
    // One removal for the whole tree; removing items one by one from a shown tree costs far more.
    const QList<QTreeWidgetItem*> detached = m_view.impl().widget->invisibleRootItem()->takeChildren();
    // The column is reset after the tree is emptied and before any handler runs, so the forgotten
    // width does not linger.
    m_view.impl().widget->resetColumn();
    for (QTreeWidgetItem* item : detached)
        fireAndFree(static_cast<TreeNodeItem*>(item));
}

void TTreeNodes::fireAndFree(TreeNodeItem* detached)
{
    // The subtree is freed when owner goes out of scope, after every notification, since deleting
    // a QTreeWidgetItem also deletes its children.
    std::unique_ptr<TreeNodeItem> owner(detached);
    // Children before their parent, without recursion.
    std::vector<std::pair<QTreeWidgetItem*, int>> stack{{detached, 0}};
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back().first;
        const int next = stack.back().second;
        if (next < item->childCount()) {
            stack.back().second = next + 1;
            stack.emplace_back(item->child(next), 0);
            continue;
        }
        stack.pop_back();
        --m_count;
        // Part of whatever deletes the nodes, not a command of its own.
        qt::notify(m_view.OnDeletion, &m_view, nodeOf(item));
    }
}

TTreeNode* TTreeNodes::GetFirstNode() const { return nodeOf(m_view.impl().widget->topLevelItem(0)); }

TTreeView::TTreeView(TWinControl* parent) : TControl(parent), m_impl(std::make_unique<Impl>())
{
    m_impl->widget = new TreeWidget(ControlCore::parentWidget(parent));
    // Clicks reach OnClick only through this callback, which the destructor clears.
    m_impl->widget->onClick = [this] { qt::fire(OnClick, this); };
    core().setWidget(m_impl->widget);
    core().watch(m_impl->widget->viewport());
}

TTreeView::~TTreeView()
{
    // Clearing the callback first means no click during teardown can reach OnClick on a view being
    // destroyed.
    m_impl->widget->onClick = nullptr;
    // Quietly: a view that goes away reports no deletions.
    qDeleteAll(m_impl->widget->invisibleRootItem()->takeChildren());
    delete core().widget.data();
}

// With single selection this is the one selected node, or nullptr when nothing is selected.
TTreeNode* TTreeView::Selected() const { return nodeOf(m_impl->widget->selectedItems().value(0)); }

void TTreeView::SetSelected(TTreeNode* node)
{
    if (node) {
        m_impl->widget->setCurrentItem(node->m_item);
    } else {
        // The selection and the current item are both cleared, so no node stays current.
        m_impl->widget->clearSelection();
        m_impl->widget->setCurrentItem(nullptr);
    }
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const
{
    const QWidget* w = m_impl->widget;
    // x and y are in the control's coordinates: they are shifted past the frame by contentsRect's
    // top-left corner and then mapped into the viewport.
    const QPoint inViewport = m_impl->widget->viewport()->mapFrom(w, QPoint(x, y) + w->contentsRect().topLeft());
    return nodeOf(m_impl->widget->itemAt(inViewport));
}

void TTreeView::SetImages(TImageList* images)
{
    m_impl->images = images;
    // Emptying the cache makes icons rebuild from the new list, but nodes keep their current icons
    // until their indexes are set again.
    m_impl->icons.clear();
}

void TTreeView::SetIndent(int indent) { m_impl->widget->setIndentation(indent); }

// Writes one line per node in depth-first preorder, each prefixed by one tab per level and ended
// by CR LF. For example, A with child B gives "A\r\n\tB\r\n".
void TTreeView::SaveToFile(const std::string& fileName) const
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "wb"), &std::fclose);
    if (!file)
        throw Exception("Cannot create file " + fileName);
    std::string out;
    std::vector<std::pair<QTreeWidgetItem*, int>> stack;
    QTreeWidgetItem* root = m_impl->widget->invisibleRootItem();
    // Children are pushed in reverse, so the first child is popped and written first.
    for (int i = root->childCount() - 1; i >= 0; --i)
        stack.emplace_back(root->child(i), 0);
    while (!stack.empty()) {
        const auto [item, level] = stack.back();
        stack.pop_back();
        out.append(static_cast<std::size_t>(level), '\t');
        out += nodeOf(item)->Text();
        out += "\r\n";
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.emplace_back(item->child(i), level + 1);
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    // Releasing the pointer and closing explicitly lets a failed close be reported; a short write
    // or a failed close both throw.
    if (std::fclose(file.release()) != 0 || !written)
        throw Exception("Cannot write to file " + fileName);
}

} // namespace vorn
