// The main window's layout, creation, first showing and destruction.
#include "app/MainForm.h"

#include "app/TreeIcons.h"
#include "app/Untreebuilder.h"
#include "platform/ExtCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/StatusBar.h"
#include "platform/TreeView.h"
#include "platform/ValueListEditor.h"

namespace vorn {

// The constructor sets it before any control is made, so mainWindow() returns this window from
// then on; the destructor clears it.
TFormMn* FormMn = nullptr;

namespace {

// Creates a control with parent as its parent and names it, leaving placement to the caller.
template <class T, class Parent>
std::unique_ptr<T> make(Parent* parent, const char* name)
{
    auto control = std::make_unique<T>(parent);
    control->SetName(name);
    return control;
}

} // namespace

MainWindowView::MainWindowView() = default;
MainWindowView::~MainWindowView() = default;

MainWindowView* mainWindow() { return FormMn; }

// FormCreate runs here directly, so the controller and the settings exist before the caller gets
// the window.
std::unique_ptr<MainWindowView> makeMainWindow()
{
    auto form = std::make_unique<TFormMn>();
    form->FormCreate(form.get());
    return form;
}

TFormMn::TFormMn()
{
    // This is published first, so mainWindow() already returns this window while the controls are
    // being made.
    FormMn = this;
    SetName("FormMn");
    SetCaption("Vorn");
    SetSize(668, 577);
    SetPosition(TPosition::ScreenCenter);
    SetColor(clBtnFace);
    SetFontHeight(-11);
    // The menu bar first: it takes its height from the window's top.
    createMenus();
    createDialogs();

    ImageTree = std::make_unique<TImageList>(this);
    ImageTree->SetName("ImageTree");
    AddTreeIcons(*ImageTree);

    Stats = make<TStatusBar>(this, "Stats");
    Stats->SetHeight(18);
    Stats->SetAlign(TAlign::Bottom);
    TStatusPanel* progressPanel = Stats->AddPanel();
    progressPanel->SetStyle(TStatusPanelStyle::OwnerDraw);
    progressPanel->SetBevel(TStatusPanelBevel::None);
    // Panel 0 starts zero wide and is owner-drawn, with the progress bar painted by
    // StatsDrawPanel; panel 1 is a fixed 50 pixels.
    progressPanel->SetWidth(0);
    Stats->AddPanel()->SetWidth(50);
    Stats->OnDrawPanel = [this](TStatusBar* bar, TStatusPanel* panel, const TRect& rect) {
        StatsDrawPanel(bar, panel, rect);
    };

    Pages = make<TPageControl>(this, "Pages");
    Pages->SetAlign(TAlign::Client);
    TabSheet1 = make<TTabSheet>(Pages.get(), "TabSheet1");
    TabSheet1->SetCaption("TabMain");
    TabSheet2 = make<TTabSheet>(Pages.get(), "TabSheet2");
    TabSheet2->SetCaption("TabEnums");

    Tree = make<TTreeView>(TabSheet1.get(), "Tree");
    Tree->SetWidth(249);
    Tree->SetAlign(TAlign::Left);
    Tree->SetColor(clWhite);
    Tree->SetFont("MS Sans Serif", -8, TFontPitch::Fixed);
    Tree->SetImages(ImageTree.get());
    Tree->SetIndent(19);
    Tree->SetPopupMenu(PopupTree.get());

    Splitter = make<TSplitter>(TabSheet1.get(), "Splitter");
    Splitter->SetWidth(3);
    Splitter->SetAlign(TAlign::Left);
    Splitter->OnMoved = [this](TObject* sender) { SplitterMoved(sender); };

    Grid = make<TStringGrid>(TabSheet1.get(), "Grid");
    Grid->SetAlign(TAlign::Client);
    // Columns 0 and 1 get fixed widths in FormCreate, and FitGridColumns stretches column 2 over
    // the rest.
    Grid->SetColCount(3);
    Grid->SetDefaultRowHeight(18);
    Grid->SetDefaultColWidth(90);
    Grid->SetColor(clWhite);
    Grid->SetFont("MS Sans Serif", -7, TFontPitch::Fixed);
    Grid->OnDrawCell = [this](TObject* sender, int col, int row, TRect rect, TGridDrawState state) {
        GridDrawCell(sender, col, row, rect, state);
    };
    Grid->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) { GridMouseMove(sender, shift, x, y); };
    Grid->SetPopupMenu(PopupGrid.get());

    ValueListEditor = make<TValueListEditor>(TabSheet2.get(), "ValueListEditor");
    ValueListEditor->SetAlign(TAlign::Client);
    ValueListEditor->SetColor(clWhite);
    ValueListEditor->SetColWidths(0, 150);
    ValueListEditor->SetColWidths(1, 496);

    Pages->SetActivePage(TabSheet2.get());
    connectPopups();

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnResize = [this](TObject* sender) { FormResize(sender); };
    OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
}

void createMainWindow(TApplication& application) { application.CreateForm(FormMn); }

TFormMn::~TFormMn()
{
    // The controller reports through FormMn while it frees the document.
    Builder.reset();
    // The global is cleared only while it still names this window.
    if (FormMn == this)
        FormMn = nullptr;
}

void TFormMn::FormCreate(TObject*)
{
    // The controller draws on the tree, grid and enum editor, and reports progress, phase,
    // messages, class changes and removed entries back through these callbacks.
    Builder = std::make_unique<unTreeBuilder>(Tree.get(), Grid.get(), ValueListEditor.get());
    Builder->OnProgress = SetProgress;
    Builder->OnPhase = SetStatusPhase;
    Builder->OnMessage = SetStatusMessage;
    Builder->OnClassChanged = SetCurrentClass;
    Builder->OnRecordGone = ForgetRecord;
    readSettings();
    BuildTemplatesMenu();
    Grid->SetColWidths(0, 100);
    Grid->SetColWidths(1, 35);
    // Columns 0 and 1 get their widths first because FitGridColumns derives column 2 from them.
    FitGridColumns();
}

// The other windows exist only once the program entry has made them all, so the language waits for the first showing.
void TFormMn::FormShow(TObject*)
{
    // This runs only once, so later showings keep the language and menu already built.
    if (FormShown)
        return;
    ApplyLanguage();
    BuildLanguageMenu();
    FormShown = true;
}

void TFormMn::FormDestroy(TObject*)
{
    // The controller is freed before the settings are written, which leaves the destructor's reset
    // with nothing to free.
    Builder.reset();
    writeSettings();
}

void TFormMn::FormResize(TObject*) { FitGridColumns(); }

void TFormMn::SplitterMoved(TObject*) { FitGridColumns(); }

void TFormMn::FitGridColumns()
{
    // Column 2 takes the client width that columns 0 and 1 leave, at least 50, minus 2. A client
    // width of 400 gives 400-100-35=265, so column 2 becomes 263. A width of 150 gives 15, which
    // is raised to 50, so column 2 becomes 48.
    int w = Grid->ClientWidth() - Grid->ColWidths(0) - Grid->ColWidths(1);
    if (w < 50)
        w = 50;
    if (Grid->ColWidths(2) != w - 2)
        Grid->SetColWidths(2, w - 2);
}

} // namespace vorn
