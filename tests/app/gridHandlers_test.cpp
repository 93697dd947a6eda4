// The entry grid's own handlers: the selection following the mouse, and the type column drawn as icons.
#include "AppFixture.h"

#include "engine/unRecord.h"
#include "platform/Grids.h"
#include "platform/PageControl.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QImage>
#include <QWidget>

using namespace vorn;
using namespace vorn::test;

class GridHandlers : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form->Pages->SetActivePage(form->TabSheet1.get());
        builder().Open(writeFile("g.cpp", "first = 1;\r\nsecond = \"two\";\r\nthird[] = {3};\r\nfourth = 4.5;\r\n"));
        form->Tree->SetSelected(form->Tree->Items()->GetFirstNode());
        builder().TreeClick(form->Tree.get());
    }
    // Whether the grid shows a pixel of this colour, which only the icons use.
    bool shows(QRgb colour)
    {
        const QImage image = qt::widgetOf(*form->Grid)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(GridHandlers, SelectionFollowsTheMouseOverNamesAndValues)
{
    ASSERT_EQ(form->Grid->ColWidths(0), 100);
    ASSERT_EQ(form->Grid->ColWidths(1), 35);
    int col = -1;
    int row = -1;
    form->Grid->MouseToCell(50, 5, col, row);
    ASSERT_EQ(row, 0);
    // A point in the middle of each row, found through the grid itself.
    int rowTop[3] = {};
    for (int y = 0, r = 0; y < 200 && r < 3; ++y) {
        form->Grid->MouseToCell(50, y, col, row);
        if (row == r + 1)
            rowTop[r++] = y;
    }
    ASSERT_GT(rowTop[1], rowTop[0]);
    const int y1 = rowTop[0] + 5;
    const int y2 = rowTop[1] + 5;

    struct Case {
        const char* name;
        int x;
        int y;
        const char* hover;
        int selCol;
        int selRow;
    };
    const Case cases[] = {
        {"name of row 1", 50, y1, "first", 0, 1},
        {"value of row 2", 160, y2, "second", 2, 2},
        {"type column", 110, y1, "", 0, 0},
        {"header", 50, 2, "", 0, 0},
        {"below the last row", 50, rowTop[0] + 18 * 8, "", 0, 0},
        {"left of the grid", -3, y1, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->HoverName = "stale";
        form->Grid->OnMouseMove(form->Grid.get(), TShiftState{}, c.x, c.y);
        EXPECT_EQ(form->HoverName, c.hover);
        const TGridRect sel = form->Grid->Selection();
        EXPECT_EQ(sel.Left, c.selCol);
        EXPECT_EQ(sel.Top, c.selRow);
        EXPECT_EQ(sel.Right, c.selCol);
        EXPECT_EQ(sel.Bottom, c.selRow);
    }
}

TEST_F(GridHandlers, TypeDigitsAreDrawnAsTheirIcons)
{
    // The ink of the integer, string, array and float icons.
    EXPECT_TRUE(shows(qRgb(0x00, 0x00, 0x80)));
    EXPECT_TRUE(shows(qRgb(0x80, 0x00, 0x00)));
    EXPECT_TRUE(shows(qRgb(0x80, 0x00, 0x80)));

    // Any other text keeps the grid's own drawing.
    for (int r = 1; r < form->Grid->RowCount(); ++r)
        form->Grid->SetCells(1, r, "5");
    EXPECT_FALSE(shows(qRgb(0x00, 0x00, 0x80)));
    EXPECT_FALSE(shows(qRgb(0x80, 0x00, 0x00)));
}
