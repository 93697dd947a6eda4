// The Templates menu: one item per file of Templates/, each starting an untitled document from that file.
#include "app/MainForm.h"

#include "app/ProgramFolder.h"
#include "app/Untreebuilder.h"
#include "platform/Exception.h"
#include "platform/FileUtils.h"
#include "platform/Menus.h"

#include <algorithm>

namespace vorn {

namespace {

std::string templateFolder() { return programFolder() + "Templates/"; }

} // namespace

void TFormMn::BuildTemplatesMenu()
{
    std::vector<ListedFile> files;
    ListFiles(files, templateFolder(), ".txt");
    try {
        for (const ListedFile& file : files) {
            if (file.name.starts_with("Templates"))
                continue;
            auto item = std::make_unique<TMenuItem>(this);
            item->SetCaption(file.name);
            // Not every file name is a component name; the item keeps its file either way.
            try {
                item->SetName("Templa_" + file.name);
            } catch (const Exception&) {
            }
            ownerDraw(item.get());
            TMenuItem* added = Templates->Add(std::move(item));
            added->OnClick = [this](TObject* sender) { TemplatesClick(sender); };
            m_templateItems.push_back({added, file});
        }
    } catch (...) {
        Application->MessageBox("LanguageSys boot failer", "Error", TMsgButtons::Ok);
        Application->Terminate();
    }
}

void TFormMn::TemplatesClick(TObject* Sender)
{
    const auto clicked = std::find_if(m_templateItems.begin(), m_templateItems.end(),
                                      [Sender](const FileItem& entry) { return entry.item == Sender; });
    if (clicked == m_templateItems.end())
        return;
    const std::string file = templateFolder() + clicked->file.fileName;
    if (!FileExists(file))
        return;
    if (!Builder->IsEmpty()
        && Application->MessageBox(GetLangString("Destroy", "Quest"), "Quest", TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    hideEditWindows();
    Builder->FreeTree();
    Builder->Open(file);
    Builder->FileName = "<Untitled>";
    updateTitle();
}

} // namespace vorn
