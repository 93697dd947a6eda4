// The main window's menus and file dialogs as laid out, with the handlers their items reach.
#include "app/MainForm.h"

#include "engine/FormChoice.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"

namespace vorn {

namespace {

TMenuItem* addItem(TForm* owner, TMenuItem* parent, const char* name, const char* caption)
{
    auto item = std::make_unique<TMenuItem>(owner);
    item->SetName(name);
    item->SetCaption(caption);
    return parent->Add(std::move(item));
}

} // namespace

void TFormMn::createMenus()
{
    const auto handler = [this](void (TFormMn::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };

    Menu = std::make_unique<TMainMenu>(this);
    Menu->SetName("Menu");
    TMenuItem* bar = Menu->Items();
    MFile = addItem(this, bar, "MFile", "File");
    New1 = addItem(this, MFile, "New1", "New");
    New1->OnClick = handler(&TFormMn::New1Click);
    MOpen = addItem(this, MFile, "MOpen", "Open");
    MOpen->SetShortCut("Ctrl+O");
    MOpen->OnClick = handler(&TFormMn::MOpenClick);
    MSave = addItem(this, MFile, "MSave", "Save");
    MSave->SetShortCut("Ctrl+S");
    MSave->OnClick = handler(&TFormMn::MSaveClick);
    MSaveAs = addItem(this, MFile, "MSaveAs", "Save as");
    MSaveAs->OnClick = handler(&TFormMn::MSaveAsClick);
    N1 = addItem(this, MFile, "N1", "-");
    MOptions = addItem(this, MFile, "MOptions", "Prefences");
    MOptions->SetEnabled(false);
    N2 = addItem(this, MFile, "N2", "-");
    MClose = addItem(this, MFile, "MClose", "Close");
    MClose->OnClick = handler(&TFormMn::MCloseClick);
    Search1 = addItem(this, bar, "Search1", "Search");
    Search1->SetEnabled(false);
    LanguageChoose = addItem(this, bar, "LanguageChoose", "Language");
    Templates = addItem(this, bar, "Templates", "Templates");
    Tools = addItem(this, bar, "Tools", "Tools");
    Exporttree1 = addItem(this, Tools, "Exporttree1", "Export Tree");
    Exporttree1->OnClick = handler(&TFormMn::Exporttree1Click);
    About1 = addItem(this, bar, "About1", "About");

    PopupTree = std::make_unique<TPopupMenu>(this);
    PopupTree->SetName("PopupTree");
    TMenuItem* tree = PopupTree->Items();
    NewClass1 = addItem(this, tree, "NewClass1", "New Class");
    Property1 = addItem(this, tree, "Property1", "Property");
    N3 = addItem(this, tree, "N3", "-");
    CopyPath1 = addItem(this, tree, "CopyPath1", "Copy Path");
    Copy1 = addItem(this, tree, "Copy1", "Copy");
    Paste1 = addItem(this, tree, "Paste1", "Paste");
    Cut1 = addItem(this, tree, "Cut1", "Cut");
    N4 = addItem(this, tree, "N4", "-");
    Delete1 = addItem(this, tree, "Delete1", "Delete");
    N7 = addItem(this, tree, "N7", "-");

    PopupGrid = std::make_unique<TPopupMenu>(this);
    PopupGrid->SetName("PopupGrid");
    TMenuItem* grid = PopupGrid->Items();
    Edit2 = addItem(this, grid, "Edit2", "Edit");
    Insert1 = addItem(this, grid, "Insert1", "New");
    N6 = addItem(this, grid, "N6", "-");
    Editastext1 = addItem(this, grid, "Editastext1", "Edit as text");
    N5 = addItem(this, grid, "N5", "-");
    Delete2 = addItem(this, grid, "Delete2", "Delete");

    ownerDrawAll(bar);
    ownerDrawAll(tree);
    ownerDrawAll(grid);
}

void TFormMn::createDialogs()
{
    OpenDialog = std::make_unique<TOpenDialog>(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetFilter(DialogFilter());
    OpenDialog->SetFilterIndex(1);
    SaveDialog = std::make_unique<TSaveDialog>(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->SetFilter(DialogFilter());
    SaveDialog->SetFilterIndex(1);
}

} // namespace vorn
