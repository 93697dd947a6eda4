#include "app/ClassForm.h"

#include "app/FormLayout.h"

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
}

TNClassForm::~TNClassForm()
{
    if (NClassForm == this)
        NClassForm = nullptr;
}

} // namespace vorn
