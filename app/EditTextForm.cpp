/*
 * Lays out the text window: a memo that accepts tabs, placed above an OK button anchored
 * bottom-right. On OK it hands the memo's text and EditedClass to documentEdits().ApplyText, whose
 * non-empty result is the error shown in the warning.
 */
#include "app/EditTextForm.h"

#include "app/DocumentEdits.h"
#include "app/FormLayout.h"

namespace vorn {

TTextForm* TextForm = nullptr;

TTextForm::TTextForm()
{
    SetName("TextForm");
    SetBorderStyle(TFormBorderStyle::Dialog);
    SetClientSize(469, 423);
    SetPosition(TPosition::OwnerFormCenter);
    SetCaption("Text");
    SetColor(clWindow);
    SetFontHeight(11);

    Memo = makeField<TMemo>(this, "Memo", {0, 0, 469, 391});
    Memo->SetAlign(TAlign::Top);
    Memo->SetAnchors(kAllSides);
    Memo->SetWantTabs(true);
    ButtonOk = makeButton(this, "ButtonOk", {419, 400, 41, 17}, "OK");
    ButtonOk->SetAnchors(kRightBottom);
    ButtonOk->OnClick = [this](TObject* sender) { ButtonOkClick(sender); };
}

TTextForm::~TTextForm()
{
    if (TextForm == this)
        TextForm = nullptr;
}

void TTextForm::ButtonOkClick(TObject*)
{
    // With no EditedClass the text is discarded and the window just hides.
    if (EditedClass) {
        const std::string error = documentEdits().ApplyText(Memo->Text(), EditedClass);
        if (!error.empty()) {
            // Kept open with the text, so the line can be mended.
            documentEdits().WarnInput("InputIsNotCorrect", error);
            return;
        }
    }
    Hide();
}

} // namespace vorn
