/*
 * Lays out the class window and turns its OK into a document edit. Both name fields are filtered
 * key by key, then checked whole on OK. In create mode a class is added through documentEdits;
 * otherwise the fields are written straight into EditedClass and its tree node is refreshed. A
 * refused name or a too-deep class keeps the window on screen.
 */
#include "app/ClassForm.h"

#include "app/DocumentEdits.h"
#include "app/FormLayout.h"
#include "app/NameFilter.h"
#include "engine/Unparser.h"
#include "engine/unRecord.h"

namespace vorn {

TNClassForm* NClassForm = nullptr;

TNClassForm::TNClassForm()
{
    SetName("NClassForm");
    SetBorderStyle(TFormBorderStyle::ToolWindow);
    SetFormStyle(TFormStyle::StayOnTop);
    SetClientSize(289, 151);
    SetPosition(TPosition::OwnerFormCenter);
    SetCaption("Class");
    SetColor(clSilver);
    SetFontHeight(11);

    Bevel = makeControl<TBevel>(this, "Bevel", {0, 0, 289, 121});
    Label1 = makeLabel(this, "Label1", 8, 8, "Name");
    Label2 = makeLabel(this, "Label2", 8, 56, "Inherits");
    ButtonOk = makeButton(this, "ButtonOk", {240, 128, 41, 17}, "OK");
    EditName = makeField<TEdit>(this, "EditName", {8, 24, 273, 19});
    EditInher = makeField<TEdit>(this, "EditInher", {8, 72, 273, 19});
    CheckBox1 = makeControl<TCheckBox>(this, "CheckBox1", {8, 96, 273, 17});
    CheckBox1->SetCaption("IsVirtual");

    ButtonOk->OnClick = [this](TObject* sender) { ButtonOkClick(sender); };
    EditName->OnKeyPress = [this](TObject* sender, char& key) { EditNameKeyPress(sender, key); };
    // Both fields share one key filter, which reads the text of whichever field sent the key.
    EditInher->OnKeyPress = [this](TObject* sender, char& key) { EditNameKeyPress(sender, key); };
}

TNClassForm::~TNClassForm()
{
    if (NClassForm == this)
        NClassForm = nullptr;
}

void TNClassForm::ButtonOkClick(TObject*)
{
    const std::string name = EditName->Text();
    const std::string inherits = EditInher->Text();
    // Pasted text passes no key filter, and a name that is not an identifier would not read back.
    if (!IsIdentifierName(name) || (!inherits.empty() && !IsIdentifierName(inherits))) {
        documentEdits().WarnInput("InputIsNotCorrect");
        return;
    }
    if (CreateMode) {
        const int added = documentEdits().AddClass(name, inherits, CheckBox1->Checked());
        // kTooDeep gets its own warning and keeps the window open, while -1 warns and then still
        // falls through to Hide.
        if (added == DocumentEdits::kTooDeep) {
            documentEdits().WarnTooDeep();
            return;
        }
        if (added == -1)
            documentEdits().WarnInput("InputIsNotCorrect");
    } else if (EditedClass) {
        EditedClass->Name = name;
        EditedClass->Inherits = inherits;
        EditedClass->IsVirtual = CheckBox1->Checked();
        documentEdits().ShowClassNode(EditedClass);
    }
    Hide();
}

void TNClassForm::EditNameKeyPress(TObject* Sender, char& Key)
{
    // A sender that is not a TEdit leaves the key untouched.
    if (const auto* edit = dynamic_cast<TEdit*>(Sender))
        FilterNameKey(edit->Text(), Key);
}

} // namespace vorn
