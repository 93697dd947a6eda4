// The main window: class tree, entry grid, enum page and the status bar that reports the controller's progress.
#pragma once

#include "platform/Forms.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class TImageList;
class TPageControl;
class TSplitter;
class TStatusBar;
class TStatusPanel;
class TStringGrid;
class TTabSheet;
class TTreeView;
class TValueListEditor;
struct TGridDrawState;
class unClass;
class unTreeBuilder;

class TFormMn : public TForm {
public:
    TFormMn();
    ~TFormMn() override;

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

    std::string HoverName;
    std::int32_t Progress = 0;
    std::string CurrentLanguage;
    unClass* CurrentClass = nullptr;
    // The document controller; made by FormCreate, deleted by FormDestroy.
    std::unique_ptr<unTreeBuilder> Builder;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void SplitterMoved(TObject* Sender);
    void FitGridColumns();

    void GridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void GridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void StatsDrawPanel(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect);
};

// The one main window, set when it is created.
extern TFormMn* FormMn;

// Changes of the progress value since pending messages were last processed.
extern std::int32_t PumpCounter;

// The controller's callbacks; they reach the window through FormMn.
void SetProgress(std::int32_t percent);
void SetStatusPhase(std::string text);
void SetStatusMessage(std::string text);
void SetCurrentClass(unClass* cls);
// Paints status panel 0 as a bar of form->Progress with the phase text centred on it.
void DrawProgress(TFormMn* form);

} // namespace vorn
