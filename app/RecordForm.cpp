/*
 * Builds the entry window and acts on its OK button. NoteShown records the name and value as
 * shown, and ButtonOkClick compares against them later. ButtonOkClick checks the name, then in
 * create mode adds a new entry to the target class, or else renews the target when nothing changed
 * or replaces it with the typed text. A refused input warns and leaves the window open, and every
 * other path hides it. The destructor clears the global pointer while it still points at this
 * form.
 */
#include "app/RecordForm.h"

#include "app/DocumentEdits.h"
#include "app/FormLayout.h"
#include "app/NameFilter.h"
#include "engine/Unparser.h"
#include "engine/unRecord.h"
#include "platform/SysUtils.h"

namespace vorn {

TNRecordForm* NRecordForm = nullptr;

TNRecordForm::TNRecordForm()
{
    SetName("NRecordForm");
    SetFormStyle(TFormStyle::StayOnTop);
    SetClientSize(371, 327);
    // The layout's smallest outer size 351 x 346, less its frame of 8 x 27: this platform counts no frame.
    SetMinSize(343, 319);
    SetPosition(TPosition::OwnerFormCenter);
    SetCaption("NRecordForm");
    SetColor(clSilver);
    SetFontHeight(11);

    Bevel1 = makeControl<TBevel>(this, "Bevel1", {0, 0, 371, 300});
    Bevel1->SetAlign(TAlign::Top);
    Bevel1->SetAnchors(kAllSides);
    Label1 = makeLabel(this, "Label1", 8, 8, "Name");
    Label2 = makeLabel(this, "Label2", 8, 48, "Value");
    ButtonOk = makeButton(this, "ButtonOk", {323, 306, 41, 17}, "OK");
    ButtonOk->SetAnchors(kRightBottom);
    EditName = makeField<TEdit>(this, "EditName", {8, 24, 321, 19});
    MemoValue = makeField<TMemo>(this, "MemoValue", {8, 64, 354, 228});
    MemoValue->SetAnchors(kAllSides);
    MemoValue->SetWantTabs(true);

    ButtonOk->OnClick = [this](TObject* sender) { ButtonOkClick(sender); };
    EditName->OnKeyPress = [this](TObject* sender, char& key) { EditNameKeyPress(sender, key); };
}

TNRecordForm::~TNRecordForm()
{
    if (NRecordForm == this)
        NRecordForm = nullptr;
}

void TNRecordForm::NoteShown()
{
    m_shownName = EditName->Text();
    m_shownValue = MemoValue->Text();
}

void TNRecordForm::ButtonOkClick(TObject*)
{
    const std::string name = EditName->Text();
    // Pasted text passes no key filter, and a name that is not an identifier would not read back.
    if (!IsIdentifierName(name)) {
        documentEdits().WarnInput("InputIsNotCorrect");
        return;
    }
    DocumentEdits& builder = documentEdits();
    if (CreateMode) {
        // A target cleared by ForgetRecord, or one that is no class, just closes the window.
        if (!Target || Target->Type != rtClass) {
            Hide();
            return;
        }
        auto* cls = static_cast<unClass*>(Target);
        // The lookup uses the lowercased name, so a name that differs only in case from an
        // existing entry is refused.
        if (FindRecord(cls, LowerName(name))) {
            documentEdits().WarnInput("NameIsNotCorrect");
            return;
        }
        std::string error;
        // AddRecord gives -1 when an array value holds an error, and its reason is passed on to
        // the warning.
        if (builder.AddRecord(name, AnsiToUtf8(MemoValue->Text()), cls, &error) == -1) {
            documentEdits().WarnInput("InputIsNotCorrect", error);
            return;
        }
    } else if (Target && name == m_shownName && MemoValue->Text() == m_shownValue) {
        builder.RenewRecord(Target);
        // As after a replacement, the hidden window holds no entry.
        Target = nullptr;
    } else if (Target) {
        std::string error;
        // A refused replacement leaves the old entry in place, so the text can be mended and tried
        // again.
        if (builder.ReplaceRecord(Target, name, AnsiToUtf8(MemoValue->Text()), &error) == -1) {
            documentEdits().WarnInput("InputIsNotCorrect", error);
            return;
        }
    }
    // Also reached when Target is null outside create mode: the window then closes without any
    // edit.
    Hide();
}

// The key is judged against the text typed so far.
void TNRecordForm::EditNameKeyPress(TObject*, char& Key) { FilterNameKey(EditName->Text(), Key); }

} // namespace vorn
