// The main window as code outside it sees it: the form, its controls and the state its commands keep, without
// the handlers and their helpers (app/MainForm.h), so that changing the window's behaviour rebuilds only its own
// files.
#pragma once

#include "platform/Forms.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class TImageList;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class TPageControl;
class TSplitter;
class TStatusBar;
class TStringGrid;
class TTabSheet;
class TTreeView;
class TValueListEditor;
class unClass;
class unRecord;
class unTreeBuilder;

class MainWindowView : public TForm {
public:
    ~MainWindowView() override;

    // Controls, in creation order (parents first, so members are destroyed children first).
    std::unique_ptr<TImageList> ImageTree;
    std::unique_ptr<TStatusBar> Stats;
    std::unique_ptr<TPageControl> Pages;
    std::unique_ptr<TTabSheet> TabSheet1;
    std::unique_ptr<TTabSheet> TabSheet2;
    std::unique_ptr<TTreeView> Tree;
    std::unique_ptr<TSplitter> Splitter;
    std::unique_ptr<TStringGrid> Grid;
    std::unique_ptr<TValueListEditor> ValueListEditor;

    // The main menu and the two context menus; their items belong to the menus.
    std::unique_ptr<TMainMenu> Menu;
    TMenuItem* MFile = nullptr;
    TMenuItem* New1 = nullptr;
    TMenuItem* MOpen = nullptr;
    TMenuItem* MSave = nullptr;
    TMenuItem* MSaveAs = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* MOptions = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* MClose = nullptr;
    TMenuItem* Search1 = nullptr;
    TMenuItem* LanguageChoose = nullptr;
    TMenuItem* Templates = nullptr;
    TMenuItem* Tools = nullptr;
    TMenuItem* Exporttree1 = nullptr;
    TMenuItem* About1 = nullptr;
    std::unique_ptr<TPopupMenu> PopupTree;
    TMenuItem* NewClass1 = nullptr;
    TMenuItem* Property1 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* CopyPath1 = nullptr;
    TMenuItem* Copy1 = nullptr;
    TMenuItem* Paste1 = nullptr;
    TMenuItem* Cut1 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* Delete1 = nullptr;
    TMenuItem* N7 = nullptr;
    std::unique_ptr<TPopupMenu> PopupGrid;
    TMenuItem* Edit2 = nullptr;
    TMenuItem* Insert1 = nullptr;
    TMenuItem* N6 = nullptr;
    TMenuItem* Editastext1 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* Delete2 = nullptr;
    std::unique_ptr<TOpenDialog> OpenDialog;
    // Shared by New and Save as.
    std::unique_ptr<TSaveDialog> SaveDialog;

    std::string HoverName;
    std::int32_t Progress = 0;
    std::string CurrentLanguage;
    unClass* CurrentClass = nullptr;
    // The document controller; made by FormCreate, deleted by FormDestroy.
    std::unique_ptr<unTreeBuilder> Builder;
    // Set once the first showing has applied the language and built the Language menu.
    bool FormShown = false;

    // The newest direct entry of CurrentClass named like a grid row (case ignored), or none.
    unRecord* RowEntry(const std::string& name) const;

protected:
    MainWindowView();
};

// The main window FormMn points at, or none.
MainWindowView* mainWindow();

// A main window outside the application's forms, with its controller made (FormCreate run), for code that drives
// the window itself; FormMn points at it while it lives.
std::unique_ptr<MainWindowView> makeMainWindow();

} // namespace vorn
