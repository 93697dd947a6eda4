// The main window's menus and file dialogs as laid out, with the handlers their items reach.
#include "app/MainFormMenuTable.h"

#include "engine/FormChoice.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"

namespace vorn {

namespace {

using F = TFormMn;
// Short aliases that keep the table's columns narrow.
constexpr MenuOwner kBar = MenuOwner::Bar;
constexpr MenuOwner kTree = MenuOwner::TreePopup;
constexpr MenuOwner kGrid = MenuOwner::GridPopup;

// Order matters: addMenuItems reads a row's parent member, which is set only when that parent's
// own row was processed earlier. MFile must therefore come before New1, and Tools before
// Exporttree1. Within a menu, rows appear in the order they show. MOptions is disabled and has no
// handler, and Search1 starts disabled.
constexpr MenuRow kMenuRows[] = {
    // item              menu   parent      name              caption        shortcut  enabled  OnClick
    {&F::MFile,          kBar,  nullptr,    "MFile",          "File",        nullptr,  true,    nullptr},
    {&F::New1,           kBar,  &F::MFile,  "New1",           "New",         nullptr,  true,    &F::New1Click},
    {&F::MOpen,          kBar,  &F::MFile,  "MOpen",          "Open",        "Ctrl+O", true,    &F::MOpenClick},
    {&F::MSave,          kBar,  &F::MFile,  "MSave",          "Save",        "Ctrl+S", true,    &F::MSaveClick},
    {&F::MSaveAs,        kBar,  &F::MFile,  "MSaveAs",        "Save as",     nullptr,  true,    &F::MSaveAsClick},
    {&F::N1,             kBar,  &F::MFile,  "N1",             "-",           nullptr,  true,    nullptr},
    {&F::MOptions,       kBar,  &F::MFile,  "MOptions",       "Prefences",   nullptr,  false,   nullptr},
    {&F::N2,             kBar,  &F::MFile,  "N2",             "-",           nullptr,  true,    nullptr},
    {&F::MClose,         kBar,  &F::MFile,  "MClose",         "Close",       nullptr,  true,    &F::MCloseClick},
    {&F::Search1,        kBar,  nullptr,    "Search1",        "Search",      nullptr,  false,   &F::Search1Click},
    // Their items are made from the files of Lang/ and Templates/.
    {&F::LanguageChoose, kBar,  nullptr,    "LanguageChoose", "Language",    nullptr,  true,    nullptr},
    {&F::Templates,      kBar,  nullptr,    "Templates",      "Templates",   nullptr,  true,    nullptr},
    {&F::Tools,          kBar,  nullptr,    "Tools",          "Tools",       nullptr,  true,    nullptr},
    {&F::Exporttree1,    kBar,  &F::Tools,  "Exporttree1",    "Export Tree", nullptr,  true,    &F::Exporttree1Click},
    {&F::About1,         kBar,  nullptr,    "About1",         "About",       nullptr,  true,    &F::About1Click},

    {&F::NewClass1,      kTree, nullptr,    "NewClass1",      "New Class",   nullptr,  true,    &F::NewClass1Click},
    {&F::Property1,      kTree, nullptr,    "Property1",      "Property",    nullptr,  true,    &F::Property1Click},
    {&F::N3,             kTree, nullptr,    "N3",             "-",           nullptr,  true,    nullptr},
    {&F::CopyPath1,      kTree, nullptr,    "CopyPath1",      "Copy Path",   nullptr,  true,    &F::CopyPath1Click},
    {&F::Copy1,          kTree, nullptr,    "Copy1",          "Copy",        nullptr,  true,    &F::Copy1Click},
    {&F::Paste1,         kTree, nullptr,    "Paste1",         "Paste",       nullptr,  true,    &F::Paste1Click},
    {&F::Cut1,           kTree, nullptr,    "Cut1",           "Cut",         nullptr,  true,    &F::Cut1Click},
    {&F::N4,             kTree, nullptr,    "N4",             "-",           nullptr,  true,    nullptr},
    {&F::Delete1,        kTree, nullptr,    "Delete1",        "Delete",      nullptr,  true,    &F::Delete1Click},
    {&F::N7,             kTree, nullptr,    "N7",             "-",           nullptr,  true,    nullptr},

    {&F::Edit2,          kGrid, nullptr,    "Edit2",          "Edit",        nullptr,  true,    &F::Edit2Click},
    {&F::Insert1,        kGrid, nullptr,    "Insert1",        "New",         nullptr,  true,    &F::Insert1Click},
    {&F::N6,             kGrid, nullptr,    "N6",             "-",           nullptr,  true,    nullptr},
    {&F::Editastext1,    kGrid, nullptr,    "Editastext1",    "Edit as text", nullptr, true,   &F::Editastext1Click},
    {&F::N5,             kGrid, nullptr,    "N5",             "-",           nullptr,  true,    nullptr},
    {&F::Delete2,        kGrid, nullptr,    "Delete2",        "Delete",      nullptr,  true,    &F::Delete2Click},
};

} // namespace

// A view over the static table, valid for the whole run.
std::span<const MenuRow> menuRows() { return kMenuRows; }

// Needs createMenus to have run, since it dereferences the menu pointers. The component's name is
// the language section of that menu's top-level items.
const TComponent& menuOf(const TFormMn& form, MenuOwner owner)
{
    switch (owner) {
    case MenuOwner::Bar:
        return *form.Menu;
    case MenuOwner::TreePopup:
        return *form.PopupTree;
    case MenuOwner::GridPopup:
        return *form.PopupGrid;
    }
    // Reached only for a value outside the three enumerators, which falls back to the menu bar.
    return *form.Menu;
}

TMenuItem* menuRootOf(const TFormMn& form, MenuOwner owner)
{
    switch (owner) {
    case MenuOwner::Bar:
        return form.Menu->Items();
    case MenuOwner::TreePopup:
        return form.PopupTree->Items();
    case MenuOwner::GridPopup:
        return form.PopupGrid->Items();
    }
    return form.Menu->Items();
}

// Each menu is made and named before its items, because addMenuItems adds top-level rows to that
// menu's root item.
void TFormMn::createMenus()
{
    Menu = std::make_unique<TMainMenu>(this);
    Menu->SetName("Menu");
    addMenuItems(MenuOwner::Bar);
    PopupTree = std::make_unique<TPopupMenu>(this);
    PopupTree->SetName("PopupTree");
    addMenuItems(MenuOwner::TreePopup);
    PopupGrid = std::make_unique<TPopupMenu>(this);
    PopupGrid->SetName("PopupGrid");
    addMenuItems(MenuOwner::GridPopup);
}

// A single pass over the table takes only owner's rows. Each row's item is named, captioned, added
// under its parent item or the menu root, and stored in its member. Then it gets its shortcut,
// enabled state, click handler and owner drawing.
void TFormMn::addMenuItems(MenuOwner owner)
{
    for (const MenuRow& row : menuRows()) {
        if (row.menu != owner)
            continue;
        auto item = std::make_unique<TMenuItem>(this);
        item->SetName(row.name);
        item->SetCaption(row.caption);
        TMenuItem* added = (row.parent ? this->*row.parent : menuRootOf(*this, owner))->Add(std::move(item));
        // Stored so that later rows naming this item as parent, and the handlers that refer to it,
        // find it.
        this->*row.item = added;
        if (row.shortCut)
            added->SetShortCut(row.shortCut);
        if (!row.enabled)
            added->SetEnabled(false);
        if (row.onClick)
            added->OnClick = [this, method = row.onClick](TObject* sender) { (this->*method)(sender); };
        // Every item is owner-drawn, separators included.
        ownerDraw(added);
    }
}

// Both dialogs use the same filter list and start on the same entry.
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
