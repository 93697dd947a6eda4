/*
 * Lays out the search window: a group box holding the search field, two check boxes and the Search
 * and Next buttons, with an OK button below it. No event handlers are bound here. The destructor
 * clears the global pointer while it still points at this form.
 */
#include "app/SearchWnd.h"

#include "app/FormLayout.h"

namespace vorn {

TSearchForm* SearchForm = nullptr;

TSearchForm::TSearchForm()
{
    SetName("SearchForm");
    SetBorderStyle(TFormBorderStyle::Dialog);
    SetFormStyle(TFormStyle::StayOnTop);
    SetClientSize(389, 160);
    SetPosition(TPosition::OwnerFormCenter);
    SetCaption("SearchForm");
    SetColor(clSilver);
    SetFontHeight(11);

    GroupBox1 = makeControl<TGroupBox>(this, "GroupBox1", {0, 0, 389, 129});
    GroupBox1->SetAlign(TAlign::Top);
    GroupBox1->SetAnchors(kAllSides);
    GroupBox1->SetCaption("SearchOptions");
    // The label, field, check boxes and both buttons below are made with the box as their owner
    // rather than the form.
    TGroupBox* box = GroupBox1.get();
    Label1 = makeLabel(box, "Label1", 16, 16, "Search this");
    EditSearch = makeField<TEdit>(box, "EditSearch", {16, 32, 281, 19});
    CheckBox1 = makeControl<TCheckBox>(box, "CheckBox1", {16, 64, 281, 17});
    CheckBox1->SetCaption("Class name");
    CheckBox2 = makeControl<TCheckBox>(box, "CheckBox2", {16, 88, 281, 17});
    CheckBox2->SetCaption("Record name");
    SpeedButton1 = makeButton(box, "SpeedButton1", {328, 32, 46, 27}, "Search");
    // Anchored right and bottom, these buttons hold their distance from those edges of their
    // owner.
    SpeedButton1->SetAnchors(kRightBottom);
    SpeedButton2 = makeButton(box, "SpeedButton2", {328, 64, 46, 27}, "Next");
    SpeedButton2->SetAnchors(kRightBottom);
    ButtonOk = makeButton(this, "ButtonOk", {341, 136, 41, 17}, "OK");
    ButtonOk->SetAnchors(kRightBottom);
}

TSearchForm::~TSearchForm()
{
    if (SearchForm == this)
        SearchForm = nullptr;
}

} // namespace vorn
