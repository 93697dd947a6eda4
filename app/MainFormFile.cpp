// The File menu's commands, the close question, the window title and Export Tree.
#include "app/MainForm.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/ProgramFolder.h"
#include "app/RecordForm.h"
#include "app/Untreebuilder.h"
#include "engine/FormChoice.h"
#include "platform/Dialogs.h"
#include "platform/FileUtils.h"
#include "platform/Menus.h"

namespace vorn {

namespace {

// The caption the sending menu item shows now; the main window itself gives the platform's default title.
std::string senderCaption(TObject* sender)
{
    const auto* item = dynamic_cast<TMenuItem*>(sender);
    return item ? item->Caption() : std::string();
}

// Every file dialog opens titled with the sending item's caption and with its first filter chosen;
// it returns true when the user confirmed a name.
bool runDialog(TFileDialog& dialog, TObject* sender)
{
    dialog.SetTitle(senderCaption(sender));
    dialog.SetFilterIndex(1);
    return dialog.Execute();
}

void hide(TForm* form)
{
    // A window that has not been made yet is skipped.
    if (form)
        form->Hide();
}

} // namespace

// The edit windows are hidden before the document changes, so none stays open on the document
// being replaced.
void TFormMn::hideEditWindows()
{
    hide(NClassForm);
    hide(NRecordForm);
    hide(TextForm);
}

void TFormMn::updateTitle()
{
    // The title shows only the file name of Builder->FileName, without its folder.
    Application->SetTitle("Vorn [" + ExtractFileName(Builder->FileName) + "]");
    SetCaption(Application->Title());
}

bool TFormMn::saveAs(const std::string& fileName)
{
    // FormOfTarget decides the form: a text form goes to SaveCpp, any other form goes to SaveBin.
    return FormOfTarget(fileName) == FileForm::Text ? Builder->SaveCpp(fileName) : Builder->SaveBin(fileName);
}

bool TFormMn::runSaveAs(TObject* Sender)
{
    hideEditWindows();
    // A cancelled dialog writes nothing but still counts as success, so the close question lets
    // the window close.
    bool written = true;
    if (runDialog(*SaveDialog, Sender))
        written = saveAs(SaveDialog->FileName());
    updateTitle();
    return written;
}

void TFormMn::MOpenClick(TObject* Sender)
{
    hideEditWindows();
    if (runDialog(*OpenDialog, Sender))
        Builder->Open(OpenDialog->FileName());
    updateTitle();
}

void TFormMn::MSaveAsClick(TObject* Sender) { runSaveAs(Sender); }

void TFormMn::MSaveClick(TObject* Sender)
{
    // A document whose file does not exist on disk is saved through Save as.
    if (!FileExists(Builder->FileName)) {
        MSaveAsClick(Sender);
        return;
    }
    saveAs(Builder->FileName);
    updateTitle();
}

void TFormMn::New1Click(TObject* Sender)
{
    hideEditWindows();
    if (runDialog(*SaveDialog, Sender)) {
        const std::string name = SaveDialog->FileName();
        // An existing file is opened only when the user answers Yes; otherwise a new document
        // takes that name.
        if (FileExists(name)
            && Application->MessageBox(GetLangString("Loadthis", "Quest"), "Quest", TMsgButtons::YesNo) == TMsgResult::Yes)
            Builder->Open(name);
        else
            Builder->NewFile(name);
    }
    updateTitle();
}

void TFormMn::MCloseClick(TObject*) { Close(); }

void TFormMn::FormCloseQuery(TObject*, bool& CanClose)
{
    // An empty document closes without asking.
    if (Builder->IsEmpty()) {
        CanClose = true;
        return;
    }
    switch (Application->MessageBox(GetLangString("CloseWOSave", "Quest"), "Quest", TMsgButtons::YesNoCancel)) {
    // Yes closes the window without saving.
    case TMsgResult::Yes:
        CanClose = true;
        break;
    case TMsgResult::No:
        // A save that failed would lose the document with the window; a cancelled dialog closes as asked.
        CanClose = runSaveAs(this);
        break;
    default:
        CanClose = false;
        break;
    }
}

void TFormMn::Exporttree1Click(TObject*)
{
    const std::string path = programFolder() + "tree.txt";
    // ExportTree returns false for an empty project, so the status message names that case.
    if (Builder->ExportTree(path))
        SetStatusMessage("Tree saved to " + path);
    else
        SetStatusMessage("Project is empty");
}

} // namespace vorn
