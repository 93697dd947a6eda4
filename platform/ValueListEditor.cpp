/*
 * Drives a two-column Qt table as a name=value editor in which caller row 0 is the header, so each
 * caller row r is table row r - 1. The delegate opens a line edit on the current cell, refuses a
 * name that another row already has, and passes keys first to OnKeyPress and then to the row keys
 * set up in the constructor. Impl keeps two pieces of state. The placeholder flag marks the single
 * empty row shown for an empty list, which the next added row fills instead of appending. The
 * queue holds rows added during an update, and every reader flushes it before looking at the
 * table.
 */
#include "platform/ValueListEditor.h"

#include "platform/SysUtils.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/KeyChar.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace vorn {

namespace {

class ListWidget : public QTableWidget {
public:
    explicit ListWidget(QWidget* parent) : QTableWidget(0, 2, parent) {}

protected:
    // The selected cell is always open for editing.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // An editor that is already open is left alone; otherwise the new cell opens at once,
        // which keeps the selected cell always in edit.
        QTableWidget::currentChanged(current, previous);
        if (current.isValid() && state() != QAbstractItemView::EditingState)
            edit(current);
    }
    // An editor closed by leaving the control opens again when the control comes back.
    void focusInEvent(QFocusEvent* event) override
    {
        QTableWidget::focusInEvent(event);
        if (currentIndex().isValid() && state() != QAbstractItemView::EditingState)
            edit(currentIndex());
    }
};

class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(QTableWidget* table, TValueListEditor& owner) : QStyledItemDelegate(table), m_table(table), m_owner(owner) {}

    // The last editor created and the cell it edits. Cells reads the typed text through them, and
    // the QPointer turns null once Qt deletes the editor.
    QPointer<QLineEdit> editor;
    QPersistentModelIndex editIndex;
    std::function<void()> onEdited;           // a row became a real row
    std::function<bool(QKeyEvent*)> onRowKey; // row keys (Insert, Ctrl+Delete, Down); true when handled

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // createEditor is const in Qt, so the editor and its index are recorded through a cast.
        auto* self = const_cast<ValueDelegate*>(this);
        self->editor = line;
        self->editIndex = index;
        return line;
    }

    void setEditorData(QWidget* widget, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(widget);
        const QString text = index.data(Qt::EditRole).toString();
        // The text is written only when it differs, so a refresh with the same text leaves the
        // line edit as the user has it.
        if (line->text() != text)
            line->setText(text);
    }

    void setModelData(QWidget* widget, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(widget)->text();
        // An unchanged cell writes nothing and does not count as an edit.
        if (text == index.data(Qt::EditRole).toString())
            return;
        // Names are compared in lower case against every other row. A clash beeps and returns
        // without writing, so the cell keeps its old name; for example, with "Key" in one row,
        // typing "key" in another is refused. An empty name never clashes.
        if (index.column() == 0 && !text.isEmpty()) {
            const std::string name = LowerCase(qt::fromQt(text));
            for (int r = 0; r < m_table->rowCount(); ++r) {
                const QTableWidgetItem* other = m_table->item(r, 0);
                if (r != index.row() && other && LowerCase(qt::fromQt(other->text())) == name) {
                    QApplication::beep();
                    return;
                }
            }
        }
        model->setData(index, text, Qt::EditRole);
        if (onEdited)
            onEdited();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only keys typed into the current editor are checked. OnKeyPress sees them first, and a
        // swallowed key reaches neither the row keys nor the editor.
        if (event->type() == QEvent::KeyPress && object == editor) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (qt::swallowKey(m_owner.OnKeyPress, &m_owner, *key))
                return true;
            if (onRowKey && onRowKey(key))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QTableWidget* m_table;
    TValueListEditor& m_owner;
};

} // namespace

struct TValueListEditor::Impl {
    // Rows added one by one to a shown table cost a pass over all rows each; in an update they go in by batches
    // that grow with the table, so the passes add up to a few times the rows.
    static constexpr std::size_t kBatch = 4096;
    // Example: at 10000 rows the batch is 5000; up to 8192 rows it stays at 4096.
    std::size_t batch() const { return std::max(kBatch, static_cast<std::size_t>(widget->rowCount()) / 2); }

    ListWidget* widget = nullptr;
    ValueDelegate* delegate = nullptr;
    bool placeholder = true; // the one row shown for an empty list
    // BeginUpdate depth; rows are queued while it is above zero.
    int updating = 0;
    std::vector<std::pair<QString, QString>> pending; // rows added in an update, not yet in the table

    void flush()
    {
        if (pending.empty())
            return;
        int row = widget->rowCount();
        std::size_t first = 0;
        // The placeholder row takes the first queued pair instead of staying empty. Example: with
        // one placeholder row and three queued pairs, row 0 gets the first pair, the count grows
        // to 3, and rows 1 and 2 get the rest.
        if (placeholder) {
            placeholder = false;
            setText(0, 0, pending[0].first);
            setText(0, 1, pending[0].second);
            first = 1;
        }
        // The row count is raised once before the items go in, so the table grows in one step per
        // flush.
        widget->setRowCount(row + static_cast<int>(pending.size() - first));
        for (std::size_t i = first; i < pending.size(); ++i, ++row) {
            widget->setItem(row, 0, new QTableWidgetItem(pending[i].first));
            widget->setItem(row, 1, new QTableWidgetItem(pending[i].second));
        }
        pending.clear();
    }

    void setText(int row, int col, const QString& text)
    {
        // Reuses the cell's item when it has one.
        if (QTableWidgetItem* item = widget->item(row, col))
            item->setText(text);
        else
            widget->setItem(row, col, new QTableWidgetItem(text));
    }
    void showPlaceholder()
    {
        widget->setRowCount(1);
        setText(0, 0, QString());
        setText(0, 1, QString());
        placeholder = true;
    }
    void insertRow(int row)
    {
        // An inserted row is real even when empty, and making it current opens its name cell for
        // editing.
        placeholder = false;
        widget->insertRow(row);
        setText(row, 0, QString());
        setText(row, 1, QString());
        widget->setCurrentCell(row, 0);
    }
};

TValueListEditor::TValueListEditor(TWinControl* parent) : TControl(parent), m_impl(std::make_unique<Impl>())
{
    auto* table = new ListWidget(ControlCore::parentWidget(parent));
    m_impl->widget = table;
    m_impl->delegate = new ValueDelegate(table, *this);
    table->setItemDelegate(m_impl->delegate);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setSectionsClickable(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every trigger starts an edit, which backs the always-open editor of ListWidget.
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value")});
    m_impl->showPlaceholder();
    m_impl->delegate->onEdited = [this] { m_impl->placeholder = false; };
    m_impl->delegate->onRowKey = [this](QKeyEvent* key) {
        QTableWidget* t = m_impl->widget;
        // row is -1 when there is no current cell, so Insert then puts the new row at the top.
        const int row = t->currentRow();
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            m_impl->insertRow(row + 1);
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && row >= 0) {
            // After the removal at least one row is left, and the current cell keeps its index or
            // moves up one if the last row went. Example: removing row 4 of 5 leaves 4 rows with
            // row 3 selected.
            t->removeRow(row);
            if (t->rowCount() == 0)
                m_impl->showPlaceholder();
            t->setCurrentCell(std::min(row, t->rowCount() - 1), t->currentColumn() < 0 ? 0 : t->currentColumn());
            return true;
        }
        // Cells counts the title row, so row + 1 there is the current row. Because it reads the
        // open editor, a name that is typed but not yet committed is enough for Down to add a row.
        if (key->key() == Qt::Key_Down && row == t->rowCount() - 1 && !Cells(0, row + 1).empty()) {
            m_impl->insertRow(row + 1);
            return true;
        }
        return false;
    };
    // Starting on the placeholder's name cell opens its editor.
    table->setCurrentCell(0, 0);
    core().setWidget(table);
    core().watch(table->viewport());
}

TValueListEditor::~TValueListEditor()
{
    // The handler is cleared before the widget and its delegate, which reads it, are deleted.
    OnKeyPress = nullptr;
    delete core().widget.data();
}

void TValueListEditor::Clear()
{
    // Queued rows are dropped too, so a later EndUpdate does not bring them back.
    m_impl->pending.clear();
    m_impl->widget->setRowCount(0);
    m_impl->showPlaceholder();
    m_impl->widget->setCurrentCell(0, 0);
}

void TValueListEditor::Add(const std::string& nameValue)
{
    // Example: "a=b=c" gives the name "a" and the value "b=c", and "a" gives the name "a" with an
    // empty value. Names are not checked for clashes here.
    const std::size_t eq = nameValue.find('=');
    const QString name = qt::toQt(nameValue.substr(0, eq));
    const QString value = eq == std::string::npos ? QString() : qt::toQt(nameValue.substr(eq + 1));
    // Inside an update, rows wait in the queue and are flushed once it reaches the batch size.
    if (m_impl->updating > 0) {
        m_impl->pending.emplace_back(name, value);
        if (m_impl->pending.size() >= m_impl->batch())
            m_impl->flush();
        return;
    }
    int row = 0;
    // The placeholder row is filled in place; any other row is appended.
    if (m_impl->placeholder) {
        m_impl->placeholder = false;
    } else {
        row = m_impl->widget->rowCount();
        m_impl->widget->insertRow(row);
    }
    m_impl->setText(row, 0, name);
    m_impl->setText(row, 1, value);
}

void TValueListEditor::BeginUpdate() { ++m_impl->updating; }

void TValueListEditor::EndUpdate()
{
    // An unmatched EndUpdate is ignored, and only the outermost one shows the queued rows.
    if (m_impl->updating > 0 && --m_impl->updating == 0)
        m_impl->flush();
}

int TValueListEditor::RowCount() const
{
    // Flushes first so that queued rows are counted; the + 1 is the title row.
    m_impl->flush();
    return m_impl->widget->rowCount() + 1;
}

std::string TValueListEditor::Cells(int col, int row) const
{
    m_impl->flush();
    QTableWidget* t = m_impl->widget;
    // Row 0 reads the header caption.
    if (row == 0) {
        const QTableWidgetItem* title = t->horizontalHeaderItem(col);
        return title ? qt::fromQt(title->text()) : std::string();
    }
    const ValueDelegate& d = *m_impl->delegate;
    // The cell being edited answers with the editor's text, committed or not.
    if (d.editor && d.editIndex.isValid() && d.editIndex.row() == row - 1 && d.editIndex.column() == col)
        return qt::fromQt(d.editor->text());
    // Caller row r is table row r - 1, and a cell with no item reads as empty.
    const QTableWidgetItem* item = t->item(row - 1, col);
    return item ? qt::fromQt(item->text()) : std::string();
}

void TValueListEditor::SetCells(int col, int row, const std::string& text)
{
    m_impl->flush();
    if (row == 0) {
        if (QTableWidgetItem* title = m_impl->widget->horizontalHeaderItem(col))
            title->setText(qt::toQt(text));
        return;
    }
    // Rows past the table are ignored, and a write makes the placeholder row real.
    if (row - 1 < m_impl->widget->rowCount() && col >= 0 && col < 2) {
        m_impl->placeholder = false;
        m_impl->setText(row - 1, col, qt::toQt(text));
    }
}

int TValueListEditor::Col() const { return m_impl->widget->currentColumn(); }

// Adds the title row, so with no current cell this gives 0.
int TValueListEditor::Row() const { return m_impl->widget->currentRow() + 1; }

void TValueListEditor::SetTitleCaptions(const std::string& keyCaption, const std::string& valueCaption)
{
    m_impl->widget->setHorizontalHeaderLabels({qt::toQt(keyCaption), qt::toQt(valueCaption)});
}

void TValueListEditor::SetColWidths(int col, int width) { m_impl->widget->setColumnWidth(col, width); }

} // namespace vorn
