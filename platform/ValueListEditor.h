// A name=value editor: a title row, then rows of a name and a value, both editable; names are unique.
#pragma once

#include "platform/Controls.h"

#include <memory>
#include <string>

namespace vorn {

// The user adds a row with Insert (below the current one) or Down on a last row that has a name, and deletes the
// current row with Ctrl+Delete; a name that another row has already (case ignored) is refused and the old one stays.
// With no rows it shows one empty row. The selected cell is always being edited.
class TValueListEditor : public TControl {
public:
    explicit TValueListEditor(TWinControl* parent);
    ~TValueListEditor() override;

    // Removes every row; one empty row shows.
    void Clear();
    // Appends a row from "name=value", split at the first "=" (a text without "=" is a name alone). Between
    // BeginUpdate and EndUpdate the rows are shown in batches, so that many rows cost no more each than a few.
    void Add(const std::string& nameValue);
    void BeginUpdate();
    void EndUpdate();
    // Rows including the title row; at least 2.
    int RowCount() const;
    // Column 0 is the name, 1 the value; row 0 the title. The cell being edited gives the text typed so far.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);
    // The selected cell.
    int Col() const;
    int Row() const;
    void SetTitleCaptions(const std::string& keyCaption, const std::string& valueCaption);
    void SetColWidths(int col, int width);

    // Every character typed into a cell, before the cell sees it; set Key to 0 to swallow it.
    TKeyPressEvent OnKeyPress;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
