/*
 * A string grid built on QTableWidget. Grid row 0 is the fixed row, drawn by the horizontal header
 * from header items, and grid row n is table row n - 1. The header and the cell delegate paint
 * through one PaintCell lambda. It draws the background, selection and text, and when OnDrawCell
 * is set it lends the painter to the grid canvas in client coordinates. A GridInput filter on both
 * viewports reports mouse moves, selects a cell on a left press and fires OnDblClick. Column
 * widths and row heights each hold one extra pixel for the grid line.
 */
#include "platform/Grids.h"

#include "platform/qt/CanvasImpl.h"
#include "platform/qt/Colors.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace vorn {

namespace {

using PaintCell = std::function<void(QPainter*, QRect, int col, int row)>;

// Header sections cannot be clicked but can be resized by dragging, down to 1 pixel; each section
// is painted as cell (column, 0), and rowHeight sets the header height.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Interactive);
        setMinimumSectionSize(1);
    }
    PaintCell paintCell;
    int rowHeight = 19;
    QSize sizeHint() const override { return QSize(QHeaderView::sizeHint().width(), rowHeight); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        paintCell(painter, rect, logicalIndex, 0);
    }
};

// The classic grid counts no grid line after the last column and keeps room for its vertical scroll bar, so columns
// that fill the client width exactly never scroll sideways, however many rows there are.
class GridTable : public QTableWidget {
public:
    explicit GridTable(QWidget* parent) : QTableWidget(parent)
    {
        // Keeping the vertical bar always on keeps the viewport width the same whatever the row
        // count.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

protected:
    void updateGeometries() override
    {
        QTableWidget::updateGeometries();
        // One pixel of the header length is the last grid line and is not counted. Five columns of
        // 65 make 325, which fits a 324-pixel viewport, so the horizontal range becomes 0.
        if (horizontalHeader()->length() - 1 <= viewport()->width())
            horizontalScrollBar()->setRange(0, 0);
    }
};

class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    PaintCell paintCell;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Table row 0 is grid row 1.
        paintCell(painter, option.rect, index.column(), index.row() + 1);
    }
};

// Mouse input over the cells and the header, in the grid's client coordinates.
class GridInput : public QObject {
public:
    std::function<void(QMouseEvent*, QPoint client)> onMove;
    std::function<bool(QMouseEvent*, QPoint client)> onPress;
    std::function<void()> onDoubleClick;
    std::function<QPoint(QObject*, QPoint)> toClient;
    QObject* header = nullptr;  // its presses are the header's own: they drag the column borders

    // Moves are reported and passed on. Header presses go on to the header, other presses are
    // consumed when onPress returns true, and double clicks are always consumed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            onMove(e, toClient(watched, e->position().toPoint()));
            return false;
        }
        case QEvent::MouseButtonPress: {
            if (watched == header)
                return false;
            auto* e = static_cast<QMouseEvent*>(event);
            return onPress(e, toClient(watched, e->position().toPoint()));
        }
        case QEvent::MouseButtonDblClick:
            onDoubleClick();
            return true;
        default:
            return false;
        }
    }
};

// Shift, Ctrl and Alt come from the modifiers, and Left, Right and Middle from the buttons held
// during the event.
TShiftState shiftOf(const QMouseEvent& e)
{
    TShiftState s;
    s.Shift = e.modifiers() & Qt::ShiftModifier;
    s.Ctrl = e.modifiers() & Qt::ControlModifier;
    s.Alt = e.modifiers() & Qt::AltModifier;
    s.Left = e.buttons() & Qt::LeftButton;
    s.Right = e.buttons() & Qt::RightButton;
    s.Middle = e.buttons() & Qt::MiddleButton;
    return s;
}

} // namespace

// The selection starts at column 0, row 1, the first cell below the fixed row. The canvas has a
// CanvasImpl with no device, so it draws only while a paint lends it a painter.
struct TStringGrid::Impl {
    QTableWidget* widget = nullptr;
    GridHeader* header = nullptr;
    GridInput input;
    TGridRect selection{0, 1, 0, 1};
    std::unique_ptr<TCanvas> canvas = std::make_unique<TCanvas>(std::make_unique<CanvasImpl>());

    int headerHeight() const { return header->rowHeight; }
    void refresh()
    {
        widget->viewport()->update();
        header->viewport()->update();
    }
};

TStringGrid::TStringGrid(TWinControl* parent) : TControl(parent), m_impl(std::make_unique<Impl>())
{
    auto* table = new GridTable(ControlCore::parentWidget(parent));
    m_impl->widget = table;
    m_impl->header = new GridHeader(table);
    table->setHorizontalHeader(m_impl->header);
    // No row header column: the fixed row is the only fixed part.
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's own editing and selection are off; the grid keeps its selection in Impl and paints it
    // itself.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::StrongFocus);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->setColumnCount(5);
    // 4 table rows make a RowCount of 5 with the fixed row.
    table->setRowCount(4);
    // Tracking reports moves without a button held.
    table->viewport()->setMouseTracking(true);
    m_impl->header->viewport()->setMouseTracking(true);
    m_impl->header->setMouseTracking(true);
    SetDefaultColWidth(64);
    SetDefaultRowHeight(24);

    auto* delegate = new CellDelegate(table);
    table->setItemDelegate(delegate);
    const PaintCell paint = [this](QPainter* painter, QRect area, int col, int row) {
        const bool fixed = row == 0;
        QWidget* w = m_impl->widget;
        // Canvas coordinates are the grid's client coordinates: the header row starts at y = 0.
        const QPoint shift(0, fixed ? 0 : m_impl->headerHeight());
        // Fixed cells are one pixel smaller, keeping room for the right and bottom lines drawn
        // below; body cells rely on Qt's grid lines.
        QRect cell = fixed ? area.adjusted(0, 0, -1, -1) : area;
        const TGridRect& sel = m_impl->selection;
        // Only body cells inside the selection rectangle, bounds included, are highlighted.
        const bool selected = !fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
        const QPalette& pal = w->palette();
        const QColor background = fixed ? pal.color(QPalette::Button) : selected ? pal.color(QPalette::Highlight)
                                                                                  : pal.color(QPalette::Base);
        const QColor text = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
        painter->save();
        painter->fillRect(cell, background);
        if (fixed) {
            painter->setPen(pal.color(QPalette::Mid));
            painter->drawLine(area.right(), area.top(), area.right(), area.bottom());
            painter->drawLine(area.left(), area.bottom(), area.right(), area.bottom());
        }
        painter->setClipRect(cell);
        painter->setPen(text);
        painter->setFont(w->font());
        // The text sits 2 pixels in from the left and top edges, with its baseline one ascent
        // lower.
        painter->drawText(QPoint(cell.left() + 2, cell.top() + 2 + QFontMetrics(w->font()).ascent()),
                          qt::toQt(Cells(col, row)));
        painter->restore();
        if (!OnDrawCell)
            return;
        painter->save();
        // Moving the painter back by the shift and the cell forward by it makes the handler's
        // client coordinates land on the same pixels.
        painter->translate(-shift);
        cell.translate(shift);
        TCanvas& canvas = *m_impl->canvas;
        canvas.Brush.Color = qt::fromQColor(background);
        canvas.Font.Color = qt::fromQColor(text);
        // The pen is reset for each cell, so a pen set by one OnDrawCell call does not carry over
        // to the next cell.
        canvas.Pen = TPen{};
        {
            // The lease ends before restore, giving the painter back to the delegate or header.
            qt::CanvasLease lease(canvas, *painter, w->font());
            // The rectangle's right and bottom are exclusive: left plus width, top plus height.
            qt::fire(OnDrawCell, this, col, row, TRect{cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height()},
                     TGridDrawState{selected, selected && w->hasFocus(), fixed});
        }
        painter->restore();
    };
    delegate->paintCell = paint;
    m_impl->header->paintCell = paint;

    m_impl->input.toClient = [this](QObject* from, QPoint p) { return core().toClient(static_cast<QWidget*>(from), p); };
    m_impl->input.onMove = [this](QMouseEvent* e, QPoint p) { qt::fire(OnMouseMove, this, shiftOf(*e), p.x(), p.y()); };
    m_impl->input.onPress = [this](QMouseEvent* e, QPoint p) {
        // Other buttons are not consumed.
        if (e->button() != Qt::LeftButton)
            return false;
        int col, row;
        MouseToCell(p.x(), p.y(), col, row);
        // Only body cells can be selected; presses on the fixed row or outside the columns leave
        // the selection as it was.
        if (col >= 0 && row > 0)
            SetSelection(TGridRect{col, row, col, row});
        // Focus is taken and the press consumed even when no cell was hit.
        m_impl->widget->setFocus(Qt::MouseFocusReason);
        return true;
    };
    m_impl->input.onDoubleClick = [this] { qt::fire(OnDblClick, this); };
    table->viewport()->installEventFilter(&m_impl->input);
    m_impl->header->viewport()->installEventFilter(&m_impl->input);
    // Presses on the header viewport are passed on to the header, so its column borders can still
    // be dragged.
    m_impl->input.header = m_impl->header->viewport();
    core().setWidget(table);
    core().watch(table->viewport());
    core().watch(m_impl->header->viewport());
}

TStringGrid::~TStringGrid()
{
    // Cleared so that paints during deletion do not reach the handler.
    OnDrawCell = nullptr;
    // Deleting the table also deletes the header and delegate, which are its children.
    delete core().widget.data();
}

int TStringGrid::ColCount() const { return m_impl->widget->columnCount(); }

void TStringGrid::SetColCount(int count) { m_impl->widget->setColumnCount(std::max(1, count)); }

// The fixed row is counted on top of the table rows.
int TStringGrid::RowCount() const { return m_impl->widget->rowCount() + 1; }

// At least one body row is kept: a count of 10 makes 9 table rows, and 0 makes 1.
void TStringGrid::SetRowCount(int count) { m_impl->widget->setRowCount(std::max(2, count) - 1); }

std::string TStringGrid::Cells(int col, int row) const
{
    // Cells outside the table, or never set, have no item and read as "".
    const QTableWidgetItem* item = row == 0 ? m_impl->widget->horizontalHeaderItem(col) : m_impl->widget->item(row - 1, col);
    return item ? qt::fromQt(item->text()) : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& text)
{
    // Writes outside the grid are ignored.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return;
    QTableWidget* t = m_impl->widget;
    QTableWidgetItem* item = row == 0 ? t->horizontalHeaderItem(col) : t->item(row - 1, col);
    if (item) {
        item->setText(qt::toQt(text));
        // The header viewport is repainted so the changed fixed-row text shows.
        if (row == 0)
            m_impl->header->viewport()->update();
        return;
    }
    // The table takes ownership of the released item.
    auto fresh = std::make_unique<QTableWidgetItem>(qt::toQt(text));
    if (row == 0)
        t->setHorizontalHeaderItem(col, fresh.release());
    else
        t->setItem(row - 1, col, fresh.release());
}

// The stored width includes the grid line: a width of 64 is a 65-pixel section.
int TStringGrid::ColWidths(int col) const { return m_impl->widget->columnWidth(col) - 1; }

void TStringGrid::SetColWidths(int col, int width) { m_impl->widget->setColumnWidth(col, std::max(0, width) + 1); }

void TStringGrid::SetDefaultColWidth(int width)
{
    // The default size serves columns added later; existing columns are reset to the new width.
    m_impl->header->setDefaultSectionSize(width + 1);
    for (int c = 0; c < ColCount(); ++c)
        SetColWidths(c, width);
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    // The header and every body row get the same height, including the line, and the layout is
    // redone so existing rows take it.
    m_impl->header->rowHeight = height + 1;
    m_impl->header->setFixedHeight(height + 1);
    m_impl->widget->verticalHeader()->setDefaultSectionSize(height + 1);
    m_impl->widget->doItemsLayout();
}

TGridRect TStringGrid::Selection() const { return m_impl->selection; }

void TStringGrid::SetSelection(TGridRect selection)
{
    m_impl->selection = selection;
    // Both viewports are repainted to show the new highlight.
    m_impl->refresh();
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    // With a 25-pixel header, y = 30 gives rowAt(5), which is table row 0, so the result is grid
    // row 1. A point past the last column or row gives -1.
    col = x < 0 ? -1 : m_impl->widget->columnAt(x);
    if (y < 0)
        row = -1;
    else if (y < m_impl->headerHeight())
        row = 0;
    else {
        const int r = m_impl->widget->rowAt(y - m_impl->headerHeight());
        row = r < 0 ? -1 : r + 1;
    }
}

// The canvas draws only while OnDrawCell runs; at other times it has no painter.
TCanvas* TStringGrid::Canvas() { return m_impl->canvas.get(); }

} // namespace vorn
