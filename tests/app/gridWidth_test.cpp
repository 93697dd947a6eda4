// The entry grid fills its width exactly: no sideways scroll bar unless the columns really do not fit.
#include "tests/app/EditorFixture.h"

#include "app/Untreebuilder.h"
#include "platform/ExtCtrls.h"
#include "platform/Grids.h"
#include "platform/PageControl.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace vorn::test {

namespace {

using GridWidth = EditorTest;

QTableWidget* table() { return static_cast<QTableWidget*>(qt::widgetOf(*mainWindow()->Grid)); }

// Lays the window out as the event loop would before the user sees it.
void settle() { QCoreApplication::processEvents(); }

bool scrollsSideways()
{
    settle();
    return table()->horizontalScrollBar()->maximum() > 0;
}

// Fills the value column as FitGridColumns computes it.
void expectFilled()
{
    EXPECT_EQ(mainWindow()->Grid->ColWidths(2), mainWindow()->Grid->ClientWidth() - 100 - 35 - 2);
    EXPECT_FALSE(scrollsSideways());
}

void dragSplitter(int by)
{
    QWidget* w = qt::widgetOf(*mainWindow()->Splitter);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(1 + by, 50));
    settle();
}

TEST_F(GridWidth, NoSidewaysScrollBarAtTheDefaultSizeAfterResizesAndSplitterMoves)
{
    startAndShow();
    mainWindow()->Pages->SetActivePage(mainWindow()->TabSheet1.get());
    settle();
    {
        SCOPED_TRACE("default size");
        expectFilled();
    }
    for (const auto& [w, h] : {std::pair{900, 700}, std::pair{500, 400}, std::pair{668, 577}}) {
        SCOPED_TRACE(w);
        mainWindow()->SetSize(w, h);
        settle();
        expectFilled();
    }
    for (int by : {-100, 150, -50}) {
        SCOPED_TRACE(by);
        dragSplitter(by);
        expectFilled();
    }

    // Rows enough for a vertical scroll bar take nothing from the filled width.
    std::string text = "class Big {\r\n";
    for (int i = 0; i < 200; ++i)
        text += "e" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
    text += "};\r\n";
    mainWindow()->Builder->Open(writeFile("big.cpp", text));
    TTreeNode* big = mainWindow()->Tree->Items()->GetFirstNode()->GetFirstChild();
    ASSERT_NE(big, nullptr);
    mainWindow()->Tree->SetSelected(big);
    mainWindow()->Tree->OnClick(mainWindow()->Tree.get());
    ASSERT_EQ(mainWindow()->Grid->RowCount(), 201);
    {
        SCOPED_TRACE("many rows");
        expectFilled();
    }
}

TEST_F(GridWidth, ColumnsThatDoNotFitStillScrollSideways)
{
    startAndShow();
    mainWindow()->Pages->SetActivePage(mainWindow()->TabSheet1.get());
    mainWindow()->SetSize(300, 400);
    settle();
    EXPECT_LT(mainWindow()->Grid->ClientWidth() - 135, 50);
    EXPECT_EQ(mainWindow()->Grid->ColWidths(2), 48);
    EXPECT_TRUE(scrollsSideways());

    mainWindow()->SetSize(668, 577);
    settle();
    EXPECT_FALSE(scrollsSideways());
    mainWindow()->Grid->SetColWidths(0, 130); // as a drag of the column border would: nothing refits
    EXPECT_TRUE(scrollsSideways());
}

} // namespace

} // namespace vorn::test
