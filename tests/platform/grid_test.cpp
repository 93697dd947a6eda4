// The string grid: cells, the fixed header row, mouse to cell, drawing after the grid's own, mouse events.
#define QTEST_QPA_MOUSE_HANDLING
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/ScriptedDialogs.h"
#include "platform/qt/Colors.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <vector>

namespace vorn {
namespace {

// Each test starts with a 3 column grid filling a 400 by 300 form, with widths 100, 35 and 200 and
// rows 18 high. Row 0 is the fixed header h0 to h2, followed by one empty entry row. The dialogs
// and form are declared before the grid, so the grid is destroyed first.
class GridTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetClientSize(400, 300);
        grid.SetBounds(0, 0, 400, 300);
        grid.SetColCount(3);
        grid.SetDefaultRowHeight(18);
        grid.SetRowCount(2);
        grid.SetColWidths(0, 100);
        grid.SetColWidths(1, 35);
        grid.SetColWidths(2, 200);
        for (int c = 0; c < 3; ++c)
            grid.SetCells(c, 0, std::string("h") + char('0' + c));
        form.Show();
        QApplication::processEvents();
    }
    QTableWidget* table() { return static_cast<QTableWidget*>(qt::widgetOf(grid)); }
    // A client point to a point of the viewport, where the cells are.
    QPoint inViewport(int x, int y) { return QPoint(x, y - 19); }
    // Gives the grid that many entry rows after the header, with row r holding "name r", "2" and
    // r; for 3 rows, RowCount becomes 4.
    void fill(int rows)
    {
        grid.SetRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            grid.SetCells(0, r, "name" + std::to_string(r));
            grid.SetCells(1, r, "2");
            grid.SetCells(2, r, std::to_string(r));
        }
    }

    ScriptedDialogs dialogs;
    TForm form;
    TStringGrid grid{&form};
};

TEST_F(GridTest, DraggingAHeaderBorderResizesTheColumn)
{
    fill(3);
    auto* header = table()->horizontalHeader();
    QWidget* strip = header->viewport();
    // The last pixel of column 0's header section, where a press starts a resize.
    const int border = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = 9;
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, y), strip->mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(strip, &e);
    };
    // The move without a button comes first, as a real pointer reaches the border before pressing.
    send(QEvent::MouseMove, border, Qt::NoButton);
    send(QEvent::MouseButtonPress, border, Qt::LeftButton);
    send(QEvent::MouseMove, border + 60, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, border + 60, Qt::NoButton);
    // Dragging the border 60 pixels right makes column 0 160 wide and leaves column 1 alone.
    EXPECT_EQ(grid.ColWidths(0), 160);
    EXPECT_EQ(grid.ColWidths(1), 35);
    // A press on the header selects no cell.
    EXPECT_EQ(grid.Selection().Top, 1);
}

TEST_F(GridTest, CellsCountsAndWidths)
{
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 0), "h1");
    EXPECT_EQ(grid.Cells(1, 1), "");
    fill(3);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(0, 3), "name3");
    grid.SetCells(2, 1, "\"caf\xE9\"");
    EXPECT_EQ(grid.Cells(2, 1), "\"caf\xE9\"");
    // Shrinking to 2 rows keeps row 1 and drops rows 2 and 3, whose cells then read as empty.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "name1");
    EXPECT_EQ(grid.Cells(0, 2), "");
    // RowCount does not go below 2, the header plus one entry row, and the column widths survive
    // the row changes.
    grid.SetRowCount(1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColWidths(0), 100);
    EXPECT_EQ(grid.ColWidths(1), 35);
    // Setting a cell beyond the last column shows no effect through Cells, which reads it as
    // empty.
    grid.SetCells(5, 1, "out of range");
    EXPECT_EQ(grid.Cells(5, 1), "");
}

TEST_F(GridTest, MouseToCellGivesMinusOneOutsideAndRowZeroOverTheHeader)
{
    fill(3);
    struct Case {
        const char* name;
        int x, y, col, row;
    };
    // Columns are 101, 36 and 201 pixels apart (width and grid line), rows 19.
    const Case cases[] = {
        {"header of column 0", 5, 5, 0, 0},
        {"header of column 2", 140, 10, 2, 0},
        {"header right of the columns", 390, 10, -1, 0},
        {"first entry row", 5, 20, 0, 1},
        {"type column of row 2", 110, 19 + 19 + 5, 1, 2},
        {"value of row 3", 200, 19 + 38 + 18, 2, 3},
        {"below the last row", 50, 19 + 57 + 3, 0, -1},
        {"right and below", 390, 250, -1, -1},
        {"left of the grid", -3, 30, -1, 1},
    };
    // Column 0 covers x 0 to 100, column 1 covers 101 to 136 and column 2 covers 137 to 337. The
    // header covers y 0 to 18, and entry row r starts at 19r. Past the last column the column is
    // -1, and below row 3, which ends at 75, the row is -1; left of the grid only the column is
    // -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start at 9, so each case shows that MouseToCell writes both the column and
        // the row.
        int col = 9, row = 9;
        grid.MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(GridTest, TheHeaderRowDoesNotScroll)
{
    // After the scroll bar is set to 50, a point in the header still maps to row 0, while y 25
    // maps to a scrolled entry row whose cell text shows the row number is the real one.
    fill(100);
    QApplication::processEvents();
    table()->verticalScrollBar()->setValue(50);
    QApplication::processEvents();
    int col, row;
    grid.MouseToCell(5, 5, col, row);
    EXPECT_EQ(row, 0);
    grid.MouseToCell(5, 25, col, row);
    EXPECT_GT(row, 40);
    EXPECT_EQ(grid.Cells(0, row), "name" + std::to_string(row));
}

TEST_F(GridTest, DrawCellComesAfterTheGridsOwnDrawingWithTheCellsBrush)
{
    fill(2);
    // Column 2 of row 1 is selected, so that cell is drawn in the selected state.
    grid.SetSelection(TGridRect{2, 1, 2, 1});
    struct Drawn {
        int col, row;
        TRect rect;
        TGridDrawState state;
        TColor brush;
    };
    std::vector<Drawn> drawn;
    grid.OnDrawCell = [&](TObject* sender, int col, int row, TRect rect, TGridDrawState state) {
        EXPECT_EQ(sender, &grid);
        // The brush colour is recorded on entry, before this handler changes it, to check what the
        // grid set up for the cell.
        drawn.push_back({col, row, rect, state, grid.Canvas()->Brush.Color});
        if (col == 1 && row == 2) {
            grid.Canvas()->Brush.Color = 0x0000FF; // red
            grid.Canvas()->Pen.Style = TPenStyle::Clear;
            grid.Canvas()->Rectangle(rect);
        }
    };
    const QImage image = qt::widgetOf(grid)->grab().toImage();
    const auto find = [&](int col, int row) -> const Drawn* {
        for (const Drawn& d : drawn)
            if (d.col == col && d.row == row)
                return &d;
        return nullptr;
    };
    const Drawn* header = find(2, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->state.Fixed);
    // The header of column 2 starts at 100 + 1 + 35 + 1 = 137 and is 200 by 18.
    EXPECT_EQ(header->rect.Left, 137);
    EXPECT_EQ(header->rect.Top, 0);
    EXPECT_EQ(header->rect.Right - header->rect.Left, 200);
    EXPECT_EQ(header->rect.Bottom - header->rect.Top, 18);
    const Drawn* type = find(1, 2);
    ASSERT_NE(type, nullptr);
    // Column 1 of row 2 has Left 101, Top 38, Right 136 and Bottom 56: 35 wide and 18 high, the
    // widths before the grid lines.
    EXPECT_EQ(type->rect.Left, 101);
    EXPECT_EQ(type->rect.Top, 38);
    EXPECT_EQ(type->rect.Right, 136);
    EXPECT_EQ(type->rect.Bottom, 56);
    EXPECT_FALSE(type->state.Selected);
    // An unselected cell gets the palette's Base colour as its brush, and a selected one gets
    // Highlight.
    EXPECT_EQ(type->brush, qt::fromQColor(table()->palette().color(QPalette::Base)));
    const Drawn* selected = find(2, 1);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->state.Selected);
    EXPECT_EQ(selected->brush, qt::fromQColor(table()->palette().color(QPalette::Highlight)));

    // The red fill covers the cell (a clear pen leaves its last column and row), over the digit the grid drew.
    const QPoint origin = qt::widgetOf(grid)->contentsRect().topLeft();
    // Cell coordinates are shifted by the top left of the contents rect, so pixels are read past
    // the frame of the grabbed widget.
    const auto pixel = [&](int x, int y) { return QColor(image.pixel(origin + QPoint(x, y))); };
    EXPECT_EQ(pixel(101, 38), QColor(255, 0, 0));
    EXPECT_EQ(pixel(110, 45), QColor(255, 0, 0));
    EXPECT_EQ(pixel(134, 54), QColor(255, 0, 0));
    // (100,45) lies in the grid line left of column 1, which the fill does not reach.
    EXPECT_NE(pixel(135, 55), QColor(255, 0, 0));
    EXPECT_NE(pixel(100, 45), QColor(255, 0, 0));
}

TEST_F(GridTest, MouseMoveDoubleClickAndContextPopupUseClientCoordinates)
{
    fill(2);
    std::vector<TPoint> moves;
    grid.OnMouseMove = [&](TObject* sender, TShiftState, int x, int y) {
        EXPECT_EQ(sender, &grid);
        moves.push_back({x, y});
    };
    int doubleClicks = 0;
    grid.OnDblClick = [&](TObject*) { ++doubleClicks; };
    QWidget* viewport = table()->viewport();
    // A point in the viewport is reported in client coordinates, so (120,11) in the viewport is
    // (120,30) in the client. A move over the header strip is reported as it stands.
    QTest::mouseMove(viewport, inViewport(120, 30));
    QTest::mouseMove(table()->horizontalHeader()->viewport(), QPoint(60, 7));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].X, 120);
    EXPECT_EQ(moves[0].Y, 30);
    EXPECT_EQ(moves[1].X, 60);
    EXPECT_EQ(moves[1].Y, 7);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, inViewport(20, 25));
    EXPECT_EQ(doubleClicks, 1);

    // A left click selects the cell under it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inViewport(200, 40));
    // Client (200,40) lies in column 2 (137 to 337) and row 2 (38 to 56).
    EXPECT_EQ(grid.Selection().Left, 2);
    EXPECT_EQ(grid.Selection().Top, 2);

    TPopupMenu popup(&form);
    popup.Items()->Add(std::make_unique<TMenuItem>(&form))->SetCaption("Edit");
    grid.SetPopupMenu(&popup);
    TPoint at;
    // The popup position comes in client coordinates, (30,50), and the grid's popup menu is shown;
    // it is closed so it does not stay open after the test.
    grid.OnContextPopup = [&](TObject*, TPoint pos, bool&) { at = pos; };
    QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport(30, 50), viewport->mapToGlobal(inViewport(30, 50)));
    QApplication::sendEvent(viewport, &event);
    EXPECT_EQ(at.X, 30);
    EXPECT_EQ(at.Y, 50);
    EXPECT_TRUE(qt::menuOf(*popup.Items())->isVisible());
    qt::menuOf(*popup.Items())->close();
}

TEST_F(GridTest, SelectionCanBeTheHeaderCell)
{
    // The fixed header cell can be selected by code, even though a press on the header selects
    // nothing.
    grid.SetSelection(TGridRect{0, 0, 0, 0});
    EXPECT_EQ(grid.Selection().Top, 0);
    EXPECT_EQ(grid.Selection().Left, 0);
    grid.SetSelection(TGridRect{2, 1, 2, 1});
    EXPECT_EQ(grid.Selection().Left, 2);
    EXPECT_EQ(grid.Selection().Bottom, 1);
}

TEST_F(GridTest, ClientWidthLeavesOutTheFrameAndTheScrollBarThatIsAlwaysThere)
{
    // The frame is whatever the widget's contents rect leaves out of its 400 pixels.
    const int frame = 400 - qt::widgetOf(grid)->contentsRect().width();
    const int bar = table()->verticalScrollBar()->sizeHint().width();
    EXPECT_GT(bar, 0);
    // The vertical bar's width is taken off even with a single entry row, where nothing scrolls.
    EXPECT_EQ(grid.ClientWidth(), 400 - frame - bar);
    fill(100);
    // The view lays itself out later, in two passes; rows enough to scroll change nothing.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(grid.ClientWidth(), 400 - frame - bar);
}

TEST_F(GridTest, ColumnsFillingTheClientWidthExactlyDoNotScrollSideways)
{
    QApplication::processEvents();
    const int width = grid.ClientWidth();
    grid.SetColCount(3);
    grid.SetColWidths(0, 100);
    grid.SetColWidths(1, 35);
    // Three grid lines, of which the one after the last column is not counted.
    grid.SetColWidths(2, width - 100 - 35 - 2);
    QApplication::processEvents();
    // The column widths plus the two lines between them equal the client width, so there is
    // nothing to scroll sideways. One pixel more gives the horizontal bar a range.
    EXPECT_EQ(table()->horizontalScrollBar()->maximum(), 0);
    grid.SetColWidths(2, width - 100 - 35 - 1);
    QApplication::processEvents();
    EXPECT_GT(table()->horizontalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace vorn
