// Language files: every translatable text is looked up in Lang/<language>.lng and written back, and the Language menu.
#include "app/MainFormMenuTable.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/ProgramFolder.h"
#include "app/RecordForm.h"
#include "app/SearchWnd.h"
#include "platform/Component.h"
#include "platform/Exception.h"
#include "platform/ExtCtrls.h"
#include "platform/FileUtils.h"
#include "platform/Grids.h"
#include "platform/IniFiles.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/ValueListEditor.h"

#include <algorithm>

namespace vorn {

namespace {


std::string languageFolder() { return programFolder() + "Lang/"; }

// Items made from file names get the name when it is a valid, unused component name; a file name never stops the program.
void nameAfterFile(TComponent& item, const std::string& name)
{
    // A name that SetName rejects is dropped here, and the caller still adds the item under the
    // name it already had.
    try {
        item.SetName(name);
    } catch (const Exception&) {
    }
}

} // namespace

// Appends to list without clearing it. Each file is recorded as its name without the last four
// characters plus its full file name, so "German.lng" becomes {"German", "German.lng"}.
// Directories are skipped.
void TFormMn::ListFiles(std::vector<ListedFile>& list, const std::string& folder, const std::string& ext)
{
    TSearchRec rec;
    for (int found = FindFirst(folder + "*" + ext, faAnyFile, rec); found == 0; found = FindNext(rec)) {
        if (rec.Attr & faDirectory)
            continue;
        // Four characters come off whatever ext is, which matches ".lng" and ".txt". A file name
        // of four characters or fewer gives an empty name instead of underflowing the size.
        const std::size_t keep = rec.Name.size() > 4 ? rec.Name.size() - 4 : 0;
        list.push_back({rec.Name.substr(0, keep), rec.Name});
    }
    // Reached also when FindFirst found nothing, so the search is closed on every path.
    FindClose(rec);
}

// Picks the file for CurrentLanguage in three steps: the file chosen from the menu, then the exact
// name with ".lng", then any listed file whose name matches while ignoring case.
std::string TFormMn::languageFile()
{
    // The remembered file counts only while its name without the extension still equals
    // CurrentLanguage. For example, "German.LNG" is used for "German", but it is passed over once
    // CurrentLanguage is set to something else.
    if (!m_chosenLanguageFile.empty()
        && m_chosenLanguageFile.substr(0, m_chosenLanguageFile.size() - 4) == CurrentLanguage)
        return languageFolder() + m_chosenLanguageFile;
    const std::string exact = languageFolder() + CurrentLanguage + ".lng";
    if (FileExists(exact))
        return exact;
    // On a case-sensitive file system the listing still finds "English.LNG" for the language "english".
    std::vector<ListedFile> files;
    ListFiles(files, languageFolder(), ".lng");
    const std::string wanted = LowerCase(CurrentLanguage);
    for (const ListedFile& file : files)
        if (LowerCase(file.name) == wanted)
            return languageFolder() + file.fileName;
    // When nothing matches, the exact path is still returned, so every lookup and write-back uses
    // that name.
    return exact;
}

// Reads key from section with the key itself as the default, then writes the value back. A missing
// key such as "Type" in "Grid" therefore returns "Type" and adds Type=Type to the file. The file
// is opened again on each call.
std::string TFormMn::GetLangString(const std::string& key, const std::string& section)
{
    TIniFile file(languageFile());
    const std::string value = file.ReadString(section, key, key);
    file.WriteString(section, key, value);
    return value;
}

void TFormMn::WarnInput(const std::string& key, const std::string& detail)
{
    std::string text = GetLangString(key, "Errors");
    if (!detail.empty())
        text += "\r\n" + detail;
    Application->MessageBox(text, "Warning", TMsgButtons::Ok);
}

// Unlike WarnInput, this text is fixed and is not looked up in the language file.
void TFormMn::WarnTooDeep()
{
    Application->MessageBox("Too deep nesting", "Warning", TMsgButtons::Ok);
}

// Depth first, each item whose parent is parent gets its caption from the section named after
// parent, keyed by its own name. For example, New1 is read from section "MFile", key "New1". The
// whole table is scanned on each call.
void TFormMn::TranslateMenu(TMenuItem* parent)
{
    for (const MenuRow& row : menuRows()) {
        if (!row.parent || this->*row.parent != parent)
            continue;
        TMenuItem* item = this->*row.item;
        // A separator is skipped because a lookup would replace "-" with text, by default its name
        // such as "N1", and it would no longer draw as a separator.
        if (item->Caption() == "-")
            continue;
        item->SetCaption(GetLangString(item->Name(), parent->Name()));
        TranslateMenu(item);
    }
}

void TFormMn::ApplyLanguage()
{
    Grid->SetCells(0, 0, GetLangString("Parametr", "Grid"));
    Grid->SetCells(1, 0, GetLangString("Type", "Grid"));
    Grid->SetCells(2, 0, GetLangString("Value", "Grid"));

    // The items of the Language and Templates menus are not in the table: they are file names.
    for (const MenuRow& row : menuRows()) {
        // Top-level items are read from the section named after their menu component, for example
        // MFile from "Menu" and NewClass1 from "PopupTree".
        if (row.parent)
            continue;
        TMenuItem* item = this->*row.item;
        if (item->Caption() == "-")
            continue;
        item->SetCaption(GetLangString(item->Name(), menuOf(*this, row.menu).Name()));
        TranslateMenu(item);
    }

    NClassForm->Label1->SetCaption(GetLangString("Name", "Class"));
    NClassForm->Label2->SetCaption(GetLangString("Inherits", "Class"));
    NClassForm->SetCaption(GetLangString("FormCaption", "Class"));
    NClassForm->CheckBox1->SetCaption(GetLangString("isVirtual", "Class"));
    // These labels reuse the grid's "Parametr" and "Value" keys, so one entry in the file changes
    // both places.
    NRecordForm->Label1->SetCaption(GetLangString("Parametr", "Grid"));
    NRecordForm->Label2->SetCaption(GetLangString("Value", "Grid"));
    NRecordForm->SetCaption(GetLangString("FormCaption2", "Class"));
    TextForm->SetCaption(GetLangString("FormCaption3", "Class"));
    SearchForm->SetCaption(GetLangString("SearchForm", "Class"));
    SearchForm->GroupBox1->SetCaption(GetLangString("SearchParams", "Search"));
    SearchForm->Label1->SetCaption(GetLangString("SearchStr", "Search"));
    SearchForm->CheckBox1->SetCaption(GetLangString("NeedClass", "Search"));
    SearchForm->CheckBox2->SetCaption(GetLangString("NeedRecord", "Search"));
    SearchForm->SpeedButton1->SetCaption(GetLangString("Search", "Search"));
    SearchForm->SpeedButton2->SetCaption(GetLangString("Next", "Search"));

    TabSheet1->SetCaption(GetLangString("Main", "Tab"));
    TabSheet2->SetCaption(GetLangString("Enum", "Tab"));
    const std::string keys = GetLangString("Keys", "Enums");
    const std::string values = GetLangString("Value", "Enums");
    ValueListEditor->SetTitleCaptions(keys, values);
}

// Adds one owner-drawn item under parent for each file of folder with ext, dressed by dress and
// named namePrefix plus the file's name. Each item's click goes to onClick, and each item is
// appended to items for fileItemOf.
void TFormMn::buildFileMenu(TMenuItem* parent, const std::string& folder, const char* ext, const char* namePrefix,
                            void (TFormMn::*onClick)(TObject*), std::vector<FileItem>& items,
                            const std::function<void(TMenuItem&, const ListedFile&)>& dress)
{
    std::vector<ListedFile> files;
    ListFiles(files, folder, ext);
    try {
        for (const ListedFile& file : files) {
            // Files named like the menu's own item get no item.
            if (file.name.starts_with(parent->Name()))
                continue;
            auto item = std::make_unique<TMenuItem>(this);
            dress(*item, file);
            // For example, "Langu_German"; a name already taken or not valid leaves the item
            // unnamed.
            nameAfterFile(*item, namePrefix + file.name);
            ownerDraw(item.get());
            // Add takes the item and returns the pointer that the click handler and items keep.
            TMenuItem* added = parent->Add(std::move(item));
            added->OnClick = [this, onClick](TObject* sender) { (this->*onClick)(sender); };
            items.push_back({added, file});
        }
    } catch (...) {
        // Only the loop is guarded here: ListFiles runs before the try.
        Application->MessageBox("LanguageSys boot failer", "Error", TMsgButtons::Ok);
        Application->Terminate();
    }
}

// Finds the entry by pointer identity with the clicked item. It returns nullptr for any sender
// that this menu did not make.
const TFormMn::FileItem* TFormMn::fileItemOf(const std::vector<FileItem>& items, const TObject* sender)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [sender](const FileItem& entry) { return entry.item == sender; });
    return found == items.end() ? nullptr : &*found;
}

void TFormMn::BuildLanguageMenu()
{
    // Computed once before the items are made, so every item is compared with the same path.
    const std::string current = languageFile();
    buildFileMenu(LanguageChoose, languageFolder(), ".LNG", "Langu_", &TFormMn::LanguageChooseClick, m_languageItems,
                  [&current](TMenuItem& item, const ListedFile& file) {
                      // The listed file itself, whatever the case of its extension.
                      const TIniFile about(languageFolder() + file.fileName);
                      const std::string lang = about.ReadString("About", "Lang", file.name);
                      const std::string author = about.ReadString("About", "Author", "");
                      // For example, Lang=Deutsch and Author=Anna give "Deutsch (Anna)". Without
                      // an About section, the caption is the file's name.
                      item.SetCaption(author.empty() ? lang : lang + " (" + author + ")");
                      item.SetChecked(languageFolder() + file.fileName == current);
                  });
}

void TFormMn::LanguageChooseClick(TObject* Sender)
{
    const FileItem* chosen = fileItemOf(m_languageItems, Sender);
    if (!chosen)
        return;
    CurrentLanguage = chosen->file.name;
    // Kept so that languageFile opens exactly this file, even when its case differs from
    // "<name>.lng".
    m_chosenLanguageFile = chosen->file.fileName;
    ApplyLanguage();
    // Every item is unchecked first, so exactly one item, the clicked one, ends up checked.
    for (int i = 0; i < LanguageChoose->Count(); ++i)
        LanguageChoose->Items(i)->SetChecked(false);
    chosen->item->SetChecked(true);
}

} // namespace vorn
