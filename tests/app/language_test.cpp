// Language files: the pass that relabels everything, the file filling itself, the Language menu and its choice.
#include "tests/app/EditorFixture.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/SearchWnd.h"
#include "app/Untreebuilder.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/IniFiles.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/ValueListEditor.h"

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>

namespace vorn::test {

namespace {

using Language = EditorTest;
using LanguageMenu = EditorTest;

// section -> key -> value of an INI text.
using IniMap = std::map<std::string, std::map<std::string, std::string>>;

// Splits the text only at CRLF, so a file with bare LF line ends reads as one line. A line of two
// or more characters that begins with '[' opens a section named by everything but its first and
// last character. Any other line with an '=' is split at its first '=', so "a=b=c" gives key "a"
// and value "b=c", and a repeated key keeps its last value. Lines with neither are dropped. For
// example, "[MFile]\r\nMOpen=\r\n" gives {MFile: {MOpen: ""}}.
IniMap parseIni(const std::string& text)
{
    IniMap out;
    // Starts empty, so pairs that come before any section header are filed under the section named
    // "".
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // A last line without CRLF still counts: it runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Steps past the CRLF. After an unterminated last line this lands beyond the text's size
        // and ends the loop.
        start = end + 2;
        // The size check keeps a lone "[" from being taken as a header; it falls through and,
        // having no '=', is ignored.
        if (line.size() > 1 && line.front() == '[')
            section = line.substr(1, line.size() - 2);
        else if (const auto eq = line.find('='); eq != std::string::npos)
            out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// The 44 keys of one pass, by section.
const IniMap& passKeys()
{
    // Built once on first call. Each key maps to its own name because that is what a language file
    // filled by the program must hold, as the first test checks. The counts are
    // 3+6+6+1+7+4+7+6+2+2 = 44 keys in 10 sections.
    static const IniMap keys = [] {
        const std::map<std::string, std::vector<std::string>> names = {
            {"Grid", {"Parametr", "Type", "Value"}},
            {"Menu", {"MFile", "Search1", "LanguageChoose", "Templates", "Tools", "About1"}},
            {"MFile", {"New1", "MOpen", "MSave", "MSaveAs", "MOptions", "MClose"}},
            {"Tools", {"Exporttree1"}},
            {"PopupTree", {"NewClass1", "Property1", "CopyPath1", "Copy1", "Paste1", "Cut1", "Delete1"}},
            {"PopupGrid", {"Edit2", "Insert1", "Editastext1", "Delete2"}},
            {"Class", {"Name", "Inherits", "FormCaption", "isVirtual", "FormCaption2", "FormCaption3", "SearchForm"}},
            {"Search", {"SearchParams", "SearchStr", "NeedClass", "NeedRecord", "Search", "Next"}},
            {"Tab", {"Main", "Enum"}},
            {"Enums", {"Keys", "Value"}}};
        IniMap map;
        for (const auto& [section, list] : names)
            for (const std::string& key : list)
                map[section][key] = key;
        return map;
    }();
    return keys;
}

// Each item's caption, with " *" added when the item is checked, so one comparison checks both the
// labels and which language is marked.
std::vector<std::string> languageItems()
{
    std::vector<std::string> out;
    for (int i = 0; i < mainWindow()->LanguageChoose->Count(); ++i) {
        const TMenuItem* item = mainWindow()->LanguageChoose->Items(i);
        out.push_back(item->Caption() + (item->Checked() ? " *" : ""));
    }
    std::sort(out.begin(), out.end()); // the folder's order is the file system's
    return out;
}

// Finds the first item whose caption matches exactly, or nullptr when none does.
TMenuItem* languageItem(const std::string& caption)
{
    for (int i = 0; i < mainWindow()->LanguageChoose->Count(); ++i)
        if (mainWindow()->LanguageChoose->Items(i)->Caption() == caption)
            return mainWindow()->LanguageChoose->Items(i);
    return nullptr;
}

// With no language file at all, the first showing writes one holding every key of the pass with
// its own name as the value, then shows those names as captions.
TEST_F(Language, AMissingFileFillsItselfWithEveryKeyOfThePass)
{
    startAndShow();
    const IniMap written = parseIni(readFile("Lang/english.lng"));
    EXPECT_EQ(written, passKeys());
    EXPECT_EQ(written.size(), 10u);
    std::size_t keys = 0;
    for (const auto& section : written)
        keys += section.second.size();
    EXPECT_EQ(keys, 44u);

    EXPECT_EQ(mainWindow()->MFile->Caption(), "MFile");
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "MOpen");
    // N1 is not a key of the pass, so it keeps its separator caption.
    EXPECT_EQ(mainWindow()->N1->Caption(), "-");
    EXPECT_EQ(mainWindow()->Delete2->Caption(), "Delete2");
    EXPECT_EQ(NClassForm->Caption(), "FormCaption");
    EXPECT_EQ(NRecordForm->Label1->Caption(), "Parametr");
    // The search form's OK button is not in the pass either, so it keeps its layout text.
    EXPECT_EQ(SearchForm->ButtonOk->Caption(), "OK");
    EXPECT_EQ(mainWindow()->Grid->Cells(0, 0), "Parametr");
    EXPECT_EQ(mainWindow()->Grid->Cells(1, 0), "Type");
    EXPECT_EQ(mainWindow()->Grid->Cells(2, 0), "Value");
    EXPECT_EQ(mainWindow()->ValueListEditor->Cells(0, 0), "Keys");
    EXPECT_EQ(mainWindow()->TabSheet1->Caption(), "Main");
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"english *"}));
}

TEST_F(Language, EveryTextComesFromItsSectionAndKey)
{
    // Each value names its own section and key, so a text in the wrong place shows.
    std::string file;
    for (const auto& [section, keys] : passKeys()) {
        file += "[" + section + "]\r\n";
        for (const auto& [key, value] : keys)
            file += key + "=" + section + "." + key + "\r\n";
    }
    // Written before the start so the first pass reads these values instead of filling the file.
    writeFile("Lang/english.lng", file);
    startAndShow();
    // The file comes back byte for byte: no key was missing, so nothing was added to it.
    EXPECT_EQ(readFile("Lang/english.lng"), file);

    struct Case {
        const char* what;
        std::string shown;
        const char* expected;
    };
    // Each shown text is read when the table is built, after the pass. The entry form shares the
    // Grid keys, and the captions of the class, entry, text and search windows all come from the
    // Class section.
    const Case cases[] = {
        {"grid 0", mainWindow()->Grid->Cells(0, 0), "Grid.Parametr"},
        {"grid 1", mainWindow()->Grid->Cells(1, 0), "Grid.Type"},
        {"grid 2", mainWindow()->Grid->Cells(2, 0), "Grid.Value"},
        {"file menu", mainWindow()->MFile->Caption(), "Menu.MFile"},
        {"new", mainWindow()->New1->Caption(), "MFile.New1"},
        {"close", mainWindow()->MClose->Caption(), "MFile.MClose"},
        {"options", mainWindow()->MOptions->Caption(), "MFile.MOptions"},
        {"search menu", mainWindow()->Search1->Caption(), "Menu.Search1"},
        {"language menu", mainWindow()->LanguageChoose->Caption(), "Menu.LanguageChoose"},
        {"templates menu", mainWindow()->Templates->Caption(), "Menu.Templates"},
        {"export", mainWindow()->Exporttree1->Caption(), "Tools.Exporttree1"},
        {"about", mainWindow()->About1->Caption(), "Menu.About1"},
        {"tree popup", mainWindow()->CopyPath1->Caption(), "PopupTree.CopyPath1"},
        {"grid popup", mainWindow()->Editastext1->Caption(), "PopupGrid.Editastext1"},
        {"class name", NClassForm->Label1->Caption(), "Class.Name"},
        {"class inherits", NClassForm->Label2->Caption(), "Class.Inherits"},
        {"class caption", NClassForm->Caption(), "Class.FormCaption"},
        {"class virtual", NClassForm->CheckBox1->Caption(), "Class.isVirtual"},
        {"entry name", NRecordForm->Label1->Caption(), "Grid.Parametr"},
        {"entry value", NRecordForm->Label2->Caption(), "Grid.Value"},
        {"entry caption", NRecordForm->Caption(), "Class.FormCaption2"},
        {"text caption", TextForm->Caption(), "Class.FormCaption3"},
        {"search caption", SearchForm->Caption(), "Class.SearchForm"},
        {"search group", SearchForm->GroupBox1->Caption(), "Search.SearchParams"},
        {"search label", SearchForm->Label1->Caption(), "Search.SearchStr"},
        {"search class", SearchForm->CheckBox1->Caption(), "Search.NeedClass"},
        {"search record", SearchForm->CheckBox2->Caption(), "Search.NeedRecord"},
        {"search button", SearchForm->SpeedButton1->Caption(), "Search.Search"},
        {"next button", SearchForm->SpeedButton2->Caption(), "Search.Next"},
        {"tree tab", mainWindow()->TabSheet1->Caption(), "Tab.Main"},
        {"enum tab", mainWindow()->TabSheet2->Caption(), "Tab.Enum"},
        {"enum keys", mainWindow()->ValueListEditor->Cells(0, 0), "Enums.Keys"},
        {"enum values", mainWindow()->ValueListEditor->Cells(1, 0), "Enums.Value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown, c.expected);
    }
}

// An empty value counts as present: it is shown empty and is not filled with the key's name. A "-"
// value turns the item into a separator.
TEST_F(Language, AnEmptyValueStaysEmptyAndADashBecomesASeparatorThatLaterPassesSkip)
{
    writeFile("Lang/english.lng", "[MFile]\r\nMOpen=\r\nMClose=-\r\n");
    startAndShow();
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "");
    EXPECT_EQ(mainWindow()->MClose->Caption(), "-");
    // The empty value is still empty in the file, so the fill left it alone.
    EXPECT_EQ(parseIni(readFile("Lang/english.lng"))["MFile"]["MOpen"], "");

    // The file now gives MClose a real text, written straight into the file behind the program's
    // back.
    TIniFile(path("Lang/english.lng")).WriteString("MFile", "MClose", "Quit");
    // Re-running the pass through the only language item leaves MClose as "-": once an item is a
    // separator, later passes skip it.
    mainWindow()->LanguageChoose->Items(0)->Click();
    EXPECT_EQ(mainWindow()->MClose->Caption(), "-");
}

TEST_F(Language, TheShippedEnglishFileHoldsEveryKeyInPlainEnglish)
{
    // Copied in before the start so the test checks the language file that ships with the program.
    std::filesystem::copy_file(std::filesystem::path(VORN_RESOURCES_DIR) / "Lang" / "english.lng",
                               dir / "Lang" / "english.lng");
    const std::string shipped = readFile("Lang/english.lng");
    startAndShow();
    EXPECT_EQ(readFile("Lang/english.lng"), shipped); // no key was missing
    const IniMap texts = parseIni(shipped);
    for (const auto& [section, keys] : passKeys())
        for (const auto& [key, value] : keys) {
            SCOPED_TRACE(section + "/" + key);
            ASSERT_TRUE(texts.count(section) && texts.at(section).count(key));
            EXPECT_FALSE(texts.at(section).at(key).empty());
        }
    // The Quest and Errors sections are not part of the pass, but the message boxes read them, so
    // the shipped file must hold them too.
    for (const char* key : {"Loadthis", "CloseWOSave", "Destroy"})
        EXPECT_TRUE(texts.at("Quest").count(key)) << key;
    for (const char* key : {"InputIsNotCorrect", "NameIsNotCorrect"})
        EXPECT_TRUE(texts.at("Errors").count(key)) << key;
    EXPECT_EQ(mainWindow()->MFile->Caption(), "File");
    EXPECT_EQ(mainWindow()->MSaveAs->Caption(), "Save as");
    // The caption is the About section's language name with its author in brackets.
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"English (Vorn) *"}));
}

// When the first lookup cannot write back, the whole pass stops. The grid header stays empty, the
// menu keeps its layout caption, no language items are built and the first showing does not
// finish.
TEST_F(Language, AWriteProtectedFileStopsThePassAtItsFirstLookup)
{
    // A folder in the file's place cannot be written, not even by root.
    std::filesystem::create_directories(dir / "Lang" / "english.lng");
    startAndShow();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"exception|Unable to write to " + path("Lang/english.lng")}));
    EXPECT_EQ(mainWindow()->Grid->Cells(0, 0), "");
    EXPECT_EQ(mainWindow()->MFile->Caption(), "File");
    EXPECT_EQ(mainWindow()->LanguageChoose->Count(), 0);
    EXPECT_FALSE(mainWindow()->FormShown);
}

TEST_F(Language, AStartWithNothingToChangeWritesNoFile)
{
    startAndShow();
    quit(); // the first run fills the language file and writes config.ini
    // Yields 0 when stat fails, which is why the asserts below also prove that both files exist.
    const auto inode = [this](const char* name) {
        struct stat st {};
        return ::stat(path(name).c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const ino_t lang = inode("Lang/english.lng");
    const ino_t config = inode("config.ini");
    const std::string langText = readFile("Lang/english.lng");
    ASSERT_NE(lang, 0u);
    ASSERT_NE(config, 0u);

    dialogs.clearAsked();
    startAndShow();
    quit();
    // Every file written is replaced whole, so an untouched inode means no write was even tried.
    EXPECT_EQ(inode("Lang/english.lng"), lang);
    EXPECT_EQ(inode("config.ini"), config);
    EXPECT_EQ(readFile("Lang/english.lng"), langText);
    EXPECT_TRUE(boxes().empty());
    // Nothing else was left in the Lang folder, such as a temporary copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Lang"), {}), 1);
}

// The question's text is read only when the box is about to appear, not at start. So what the
// language file holds at that moment decides what is shown, or whether anything is.
TEST_F(Language, QuestionBoxesLookTheirTextUpWhenTheyAppear)
{
    writeFile("Lang/english.lng", "[Quest]\r\nCloseWOSave=Really?\r\n");
    startAndShow();
    dialogs.answerFile(writeFile("a.cpp", kSmallDocument));
    mainWindow()->MOpen->Click();
    std::filesystem::remove_all(dir / "Lang"); // the lookup cannot write back: the box is not shown
    dialogs.clearAsked();
    // The failed lookup reports the write error instead of asking, and the window does not close.
    mainWindow()->Close();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"exception|Unable to write to " + path("Lang/english.lng")}));
    EXPECT_TRUE(mainWindow()->Visible());

    writeFile("Lang/english.lng", "[Quest]\r\nCloseWOSave=Really?\r\n");
    dialogs.clearAsked();
    mainWindow()->Close();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Quest|Really?"}));
    EXPECT_TRUE(mainWindow()->Visible()); // unscripted boxes answer Cancel
}

// A file with an About name is listed by that name, plus the author in brackets when one is given.
// A file with no About name is listed by its stem. Only entries that are .lng files get an item,
// so notes.txt and a folder named folder.lng are skipped.
TEST_F(LanguageMenu, CaptionsComeFromTheAboutSection)
{
    writeFile("Lang/english.lng", "[About]\r\nLang=English\r\nAuthor=Someone\r\n");
    writeFile("Lang/german.lng", "[About]\r\nLang=Deutsch\r\nAuthor=\r\n");
    writeFile("Lang/plain.lng", "");
    writeFile("Lang/notes.txt", "");
    std::filesystem::create_directories(dir / "Lang" / "folder.lng");
    startAndShow();
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"Deutsch", "English (Someone) *", "plain"}));
    // A language that is only listed is read for its caption but never filled; only the language
    // in use is completed.
    EXPECT_EQ(readFile("Lang/german.lng"), "[About]\r\nLang=Deutsch\r\nAuthor=\r\n"); // only read
    // Item names are "Langu_" followed by the file's stem.
    EXPECT_EQ(languageItem("plain")->Name(), "Langu_plain");
}

// Only names that begin with "LanguageChoose" in exactly that case are skipped; other spellings
// are listed. In the sorted list the capital 'L' (76) comes before 'e' (101), which comes before
// 'l' (108).
TEST_F(LanguageMenu, NamesBeginningWithLanguageChooseGetNoItem)
{
    for (const char* name : {"LanguageChoose", "LanguageChooseMore", "languagechoose", "Languagechoose2"})
        writeFile(std::string("Lang/") + name + ".lng", "");
    startAndShow();
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"Languagechoose2", "english *", "languagechoose"}));
}

// Spaces and extra dots in a file name neither stop the start nor break the item, and choosing it
// uses the stem as the language name.
TEST_F(LanguageMenu, FileNamesThatAreNoComponentNamesStillGetWorkingItems)
{
    writeFile("Lang/my lang.lng", "[MFile]\r\nMOpen=Open it\r\n");
    writeFile("Lang/fr-FR.v2.lng", "");
    startAndShow();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"english *", "fr-FR.v2", "my lang"}));
    languageItem("my lang")->Click();
    EXPECT_EQ(mainWindow()->CurrentLanguage, "my lang");
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "Open it");
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"english", "fr-FR.v2", "my lang *"}));
}

// A click sets the language by file stem, re-runs the pass from that file, fills in its missing
// keys and moves the check mark.
TEST_F(LanguageMenu, ChoosingALanguageRelabelsAndMovesTheMark)
{
    writeFile("Lang/german.lng", "[About]\r\nLang=Deutsch\r\n[MFile]\r\nMOpen=Oeffnen\r\n");
    startAndShow();
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "MOpen");
    languageItem("Deutsch")->Click();
    EXPECT_EQ(mainWindow()->CurrentLanguage, "german");
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "Oeffnen");
    EXPECT_EQ(mainWindow()->MFile->Caption(), "MFile"); // filled into german.lng
    // About plus the ten sections of the pass.
    EXPECT_EQ(parseIni(readFile("Lang/german.lng")).size(), 11u);
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"Deutsch *", "english"}));

    languageItem("Deutsch")->Click(); // the current one again: same mark
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"Deutsch *", "english"}));
    // The choice is not stored at once; config.ini is written only when the program ends.
    EXPECT_FALSE(exists("config.ini"));
    quit();
    EXPECT_EQ(parseIni(readFile("config.ini"))["Language"]["Language"], "german");
    // The next start reads the stored choice.
    start();
    EXPECT_EQ(mainWindow()->CurrentLanguage, "german");
}

// The stored name is matched against file names without regard to case, in both the stem and the
// extension.
TEST_F(LanguageMenu, ALanguageThatDiffersInCaseMarksAndShowsThatFile)
{
    struct Case {
        const char* name;
        const char* file;
        const char* configured;
    };
    const Case cases[] = {{"configured in capitals", "german.lng", "GERMAN"},
                          {"extension in capitals", "German.LNG", "German"},
                          {"both", "GerMan.Lng", "german"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so exactly one language file exists.
        std::filesystem::remove_all(dir / "Lang");
        writeFile(std::string("Lang/") + c.file, "[About]\r\nLang=Deutsch\r\n[MFile]\r\nMOpen=Oeffnen\r\n");
        writeFile("config.ini", std::string("[Language]\r\nLanguage=") + c.configured + "\r\n");
        startAndShow();
        EXPECT_EQ(languageItems(), (std::vector<std::string>{"Deutsch *"}));
        EXPECT_EQ(mainWindow()->MOpen->Caption(), "Oeffnen");
        // Each case ends the program so the next one starts afresh; its config.ini is overwritten
        // in the next pass of the loop.
        quit();
    }
}

// Two files that differ only in the case of their extension are listed apart, and each item shows
// its own file rather than the other one.
TEST_F(LanguageMenu, AChosenFileWithACapitalExtensionIsTheOneShown)
{
    writeFile("Lang/german.lng", "[About]\r\nLang=lower\r\n[MFile]\r\nMOpen=lower\r\n");
    writeFile("Lang/german.LNG", "[About]\r\nLang=upper\r\n[MFile]\r\nMOpen=upper\r\n");
    startAndShow();
    languageItem("upper")->Click();
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "upper");
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"english", "lower", "upper *"}));
    languageItem("lower")->Click();
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "lower");
}

// The file is swapped for a folder after the start, so the item exists but its pass fails on the
// first lookup. The language name is already switched, while the captions and the check mark stay
// as they were.
TEST_F(LanguageMenu, AFailedPassAfterAClickKeepsTheOldTextsAndMarksButTheNewName)
{
    writeFile("Lang/german.lng", "");
    startAndShow();
    std::filesystem::remove(dir / "Lang" / "german.lng");
    std::filesystem::create_directories(dir / "Lang" / "german.lng");
    dialogs.clearAsked();
    languageItem("german")->Click();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"exception|Unable to write to " + path("Lang/german.lng")}));
    EXPECT_EQ(mainWindow()->CurrentLanguage, "german");
    EXPECT_EQ(mainWindow()->MOpen->Caption(), "MOpen");
    EXPECT_EQ(languageItems(), (std::vector<std::string>{"english *", "german"}));
}

} // namespace

} // namespace vorn::test
