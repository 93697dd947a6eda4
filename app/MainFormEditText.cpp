// The grid's Edit as text: the entries of the grid's class written into the text window.
#include "app/MainForm.h"

#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "engine/unRecord.h"
#include "platform/StdCtrls.h"

#include <string>

namespace vorn {

void TFormMn::Editastext1Click(TObject*)
{
    if (NRecordForm)
        NRecordForm->Hide();
    TextForm->Hide();
    if (!CurrentClass)
        return;
    TextForm->Memo->Clear();
    TextForm->EditedClass = CurrentClass;
    // One text set at once: adding a large class line by line would lay the memo out again for every line.
    std::string text;
    bool first = true;
    for (const unRecord* child = CurrentClass->First(); child; child = child->Prev) {
        if (child->Type == rtClass)
            continue;
        if (!first)
            text += "\r\n";
        first = false;
        text += child->Name;
        text += child->Type == rtArray ? "[] = " : " = ";
        text += child->ValueText();
        text += ';';
    }
    TextForm->Memo->SetText(text);
    TextForm->Show();
}

} // namespace vorn
