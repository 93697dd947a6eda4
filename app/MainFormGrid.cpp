// The entry grid's own handlers: type icons in column 1 and the selection following the mouse.
#include "app/MainForm.h"
#include "app/TreeIcons.h"

#include "platform/Graphics.h"
#include "platform/Grids.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr int kIconSize = 16;

} // namespace

void TFormMn::GridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState)
{
    if (ACol != 1 || ARow <= 0)
        return;
    const std::string text = Grid->Cells(ACol, ARow);
    // Entries only: a declared class's icon never stands in the grid.
    if (text.size() != 1 || text[0] < '0' + kArrayIcon || text[0] > '0' + kStringIcon)
        return;
    TCanvas* canvas = Grid->Canvas();
    // Cover the digit with the background the grid has just drawn, selection colour included.
    canvas->Pen.Style = TPenStyle::Clear;
    canvas->Rectangle(Rect);
    canvas->Pen.Style = TPenStyle::Solid;
    const int x = Rect.Left + std::max((Rect.Right - Rect.Left - kIconSize) / 2, 0);
    const int y = Rect.Top + std::max((Rect.Bottom - Rect.Top - kIconSize) / 2, 0);
    ImageTree->Draw(canvas, x, y, text[0] - '0', true);
}

void TFormMn::GridMouseMove(TObject*, TShiftState, int X, int Y)
{
    int col = -1;
    int row = -1;
    Grid->MouseToCell(X, Y, col, row);
    if (row > 0 && (col == 0 || col == 2)) {
        HoverName = Grid->Cells(0, row);
    } else {
        col = 0;
        row = 0;
        HoverName.clear();
    }
    Grid->SetSelection(TGridRect{col, row, col, row});
}

} // namespace vorn
