// The Templates menu: one item per file of Templates/, each starting an untitled document from that file.
#include "app/MainForm.h"

#include "app/ProgramFolder.h"
#include "app/Untreebuilder.h"
#include "platform/FileUtils.h"
#include "platform/Menus.h"

namespace vorn {

namespace {

std::string templateFolder() { return programFolder() + "Templates/"; }

} // namespace

// Each item's caption is the file's name without ".txt". Its component name is "Templa_" plus that
// name.
void TFormMn::BuildTemplatesMenu()
{
    buildFileMenu(Templates, templateFolder(), ".txt", "Templa_", &TFormMn::TemplatesClick, m_templateItems,
                  [](TMenuItem& item, const ListedFile& file) { item.SetCaption(file.name); });
}

void TFormMn::TemplatesClick(TObject* Sender)
{
    const FileItem* clicked = fileItemOf(m_templateItems, Sender);
    if (!clicked)
        return;
    const std::string file = templateFolder() + clicked->file.fileName;
    // A file removed since the menu was built is ignored.
    if (!FileExists(file))
        return;
    // A non-empty document is replaced only after Yes to the "Destroy" question.
    if (!Builder->IsEmpty()
        && Application->MessageBox(GetLangString("Destroy", "Quest"), "Quest", TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    hideEditWindows();
    Builder->FreeTree();
    Builder->Open(file);
    // The template's path is not kept as the document's file name.
    Builder->FileName = "<Untitled>";
    updateTitle();
}

} // namespace vorn
