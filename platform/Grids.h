// A string grid: a fixed header row (row 0) that does not scroll, then rows of text cells.
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <string>

namespace vorn {

// Cells from (Left, Top) to (Right, Bottom), inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct TGridDrawState {
    bool Selected = false;
    bool Focused = false;
    bool Fixed = false;
};

// Called for every cell painted, after the grid has drawn it; Rect is the cell without its grid lines, in client
// coordinates, and the grid's Canvas has the brush the cell was filled with.
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

// Grid lines between all cells; columns can be resized by the user; cells are not edited; one cell is selected.
class TStringGrid : public TControl {
public:
    explicit TStringGrid(TWinControl* parent);
    ~TStringGrid() override;

    int ColCount() const;
    void SetColCount(int count);
    // Rows including the header row; at least 2.
    int RowCount() const;
    void SetRowCount(int count);
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);
    // Width of a column without its grid line.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    void SetDefaultColWidth(int width);
    // Height of every row (the header's too) without its grid line.
    void SetDefaultRowHeight(int height);
    TGridRect Selection() const;
    // Any cell, the header's included.
    void SetSelection(TGridRect selection);
    // The cell under a client point: -1 for a coordinate outside every cell; row 0 over the header.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // Valid inside OnDrawCell.
    TCanvas* Canvas();

    TDrawCellEvent OnDrawCell;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnDblClick;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
