// The controller's side of the enum page: the table moves into the editor's rows after a load and is
// collected from them before a save.
#include "app/Untreebuilder.h"

#include "engine/Unparser.h"
#include "engine/unEnums.h"
#include "platform/SysUtils.h"
#include "platform/ValueListEditor.h"

#include <algorithm>
#include <climits>
#include <string>

namespace vorn {

namespace {

// Whether text is exactly one token of one of the two kinds.
bool isSingleToken(const std::string& text, std::uint8_t kind, std::uint8_t otherKind)
{
    const auto size = static_cast<std::int32_t>(text.size());
    unToken token;
    token.Clear();
    NextToken(text.data(), size, token);
    if (token.IsEnd() || token.Start != 0 || token.Length != size || (token.Kind != kind && token.Kind != otherKind))
        return false;
    NextToken(text.data(), size, token);
    return token.IsEnd();
}

} // namespace

void unTreeBuilder::ShowEnums()
{
    if (!Enums)
        return;
    EnumEditor->Clear();
    // A table of a million pairs takes a while: one step per pair keeps the bar moving and the window painted.
    ProgressTotal = static_cast<std::int32_t>(std::min<std::uint32_t>(Enums->GetCount(), INT32_MAX));
    ProgressCount = 0;
    EnumEditor->BeginUpdate();
    for (const unEnum* pair = Enums->First(); pair; pair = pair->Prev) {
        // An empty name would make the row look like no row at all.
        const std::string name = pair->Name.empty() ? " " : UpperCase(pair->Name);
        EnumEditor->Add(name + "=" + std::to_string(pair->Value));
        step();
    }
    EnumEditor->EndUpdate();
    Enums.reset();
}

unEnums* unTreeBuilder::CollectEnums()
{
    Enums = std::make_unique<unEnums>();
    const int rows = EnumEditor->RowCount();
    for (int row = 1; row < rows; ++row) {
        const std::string name = EnumEditor->Cells(0, row);
        // The empty row of an empty page, and the blank that shows a nameless pair, name nothing.
        if (name.find_first_not_of(' ') == std::string::npos)
            continue;
        std::int32_t value = 0;  // stays 0 when the text is no 32-bit number
        TryStrToInt(EnumEditor->Cells(1, row), value);
        Enums->AddPair(name, value);
    }
    return Enums.get();
}

void unTreeBuilder::EnumKeyPress(TObject*, char& Key)
{
    if (Key == 8)
        return;
    const int col = EnumEditor->Col();
    const int row = EnumEditor->Row();
    // The character is tested as if appended, wherever the caret stands.
    const std::string text = EnumEditor->Cells(col, row) + Key;
    if (col == 1) {
        if (!isSingleToken(text, tkInt, tkHex))
            Key = 0;
    } else if (col == 0 && row >= 1) {
        if (!isSingleToken(text, tkIdent, tkIdent))
            Key = 0;
    }
}

} // namespace vorn
