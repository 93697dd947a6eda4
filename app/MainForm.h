// The main window: class tree, entry grid, enum page, the status bar that reports the controller's progress,
// the menus with the file commands, the language files and the templates.
#pragma once

#include "app/MainWindowLinks.h"
#include "app/MainWindowView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

class TCanvas;
class TMenuItem;
class TStatusBar;
class TStatusPanel;
struct TGridDrawState;
class unRecord;
enum class MenuOwner : std::uint8_t;

class TFormMn : public MainWindowView {
public:
    TFormMn();
    ~TFormMn() override;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void SplitterMoved(TObject* Sender);
    void FitGridColumns();

    // File commands; a dialog is titled with the caption of the menu item that sent the command.
    void New1Click(TObject* Sender);
    void MOpenClick(TObject* Sender);
    void MSaveClick(TObject* Sender);
    void MSaveAsClick(TObject* Sender);
    void MCloseClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Exporttree1Click(TObject* Sender);

    // The text of key in section of the current language file, the key itself when missing; writes it back, so
    // a write-protected file throws "Unable to write to <path>".
    std::string GetLangString(const std::string& key, const std::string& section);
    // The "Warning" box of an input error: the language text of key in section Errors, then detail on its own line
    // when there is one.
    void WarnInput(const std::string& key, const std::string& detail = {});
    // A paste or new class refused because the readers would not read it back.
    void WarnTooDeep();
    // Relabels the menus, the headings and the captions of the main, class, entry, text and search windows.
    void ApplyLanguage();
    // Relabels the sub-items of parent that the menu table lists, each looked up in the section named after its parent.
    void TranslateMenu(TMenuItem* parent);
    // One item per file of Lang/, the current language marked.
    void BuildLanguageMenu();
    void LanguageChooseClick(TObject* Sender);

    // One item per file of Templates/.
    void BuildTemplatesMenu();
    // Starts an untitled document from the clicked template, asking first when the document is not empty.
    void TemplatesClick(TObject* Sender);

    // A file found by ListFiles: the name less its last 4 characters, and the file's name in the folder.
    struct ListedFile {
        std::string name;
        std::string fileName;
    };
    // Appends the files (no folders) of folder whose names end in ext, compared without regard to case.
    void ListFiles(std::vector<ListedFile>& list, const std::string& folder, const std::string& ext);

    // Context menus: which items apply at the mouse; the tree's also selects the node under the mouse.
    void TreeContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    void GridContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    // Class commands act on the tree's selected node.
    void NewClass1Click(TObject* Sender);
    void Property1Click(TObject* Sender);
    void CopyPath1Click(TObject* Sender);
    void Copy1Click(TObject* Sender);
    void Paste1Click(TObject* Sender);
    void Cut1Click(TObject* Sender);
    void Delete1Click(TObject* Sender);
    // Entry commands act on the class the grid shows; Edit is also the grid's double click.
    void Edit2Click(TObject* Sender);
    void Insert1Click(TObject* Sender);
    void Delete2Click(TObject* Sender);
    // Shows the entries of the grid's class as text in the text window.
    void Editastext1Click(TObject* Sender);
    void Search1Click(TObject* Sender);
    // Shows the about window, modeless; again only brings it forward.
    void About1Click(TObject* Sender);

    void GridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void GridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void StatsDrawPanel(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect);
    // The draw event of every item of the three menus, the bar's own items and the run-time items included.
    void MFileDrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected);

private:
    // An item of the Language or Templates menu and the listed file it stands for.
    struct FileItem {
        TMenuItem* item;
        ListedFile file;
    };

    // Makes the three menus and the items the menu table gives them, each with its handler and draw event.
    void createMenus();
    void addMenuItems(MenuOwner owner);
    // Binds the context menus and the grid's double click.
    void connectPopups();
    // Makes MFileDrawItem the draw event of an item.
    void ownerDraw(TMenuItem* item);
    void createDialogs();
    void readSettings();
    void writeSettings();
    void hideEditWindows();
    void updateTitle();
    // Saves in the form the name's extension gives; false when nothing was written.
    bool saveAs(const std::string& fileName);
    // Save as; false only when the picked name could not be written.
    bool runSaveAs(TObject* Sender);
    // One item under parent per file of folder whose name ends in ext, named namePrefix + the file's name where
    // that is a valid name; dress gives it its caption. An error ends the program after a box.
    void buildFileMenu(TMenuItem* parent, const std::string& folder, const char* ext, const char* namePrefix,
                       void (TFormMn::*onClick)(TObject*), std::vector<FileItem>& items,
                       const std::function<void(TMenuItem&, const ListedFile&)>& dress);
    // The item of items that sent a click, or none.
    static const FileItem* fileItemOf(const std::vector<FileItem>& items, const TObject* sender);
    // The language file whose texts are shown: the chosen item's file, else the file of CurrentLanguage.
    std::string languageFile();

    std::vector<FileItem> m_languageItems;
    std::vector<FileItem> m_templateItems;
    // File name (in Lang/) of the language item chosen last, kept while CurrentLanguage names it.
    std::string m_chosenLanguageFile;
};

// Paints status panel 0 as a bar of form->Progress with the phase text centred on it.
void DrawProgress(TFormMn* form);

} // namespace vorn
