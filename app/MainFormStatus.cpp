// The status bar: the controller's four callbacks and the progress bar drawn in panel 0.
#include "app/MainForm.h"

#include "platform/Graphics.h"
#include "platform/StatusBar.h"

#include <algorithm>

namespace vorn {

std::int32_t PumpCounter = 0;

namespace {

constexpr int kBarWidth = 100;
constexpr TColor kDoneColor = 0xCCCCCC;
constexpr TColor kToDoColor = 0xFFFFFF;

TStatusPanel* progressPanel(TFormMn* form) { return form->Stats->Panels(0); }

} // namespace

void SetProgress(std::int32_t percent)
{
    TFormMn* form = FormMn;
    // Every operation that reports progress can take long: the pointer says so, and input meanwhile is dropped.
    Application->ShowBusy();
    const std::int32_t shown = std::clamp(percent, 0, 100);
    // Only what the bar shows counts: steps past the total would otherwise redraw and count on every class.
    if (shown != form->Progress) {
        // Processing messages on every change would make a long load crawl.
        if (++PumpCounter == 10) {
            Application->ProcessMessages();
            PumpCounter = 0;
        }
        form->Progress = shown;
        DrawProgress(form);
    }
    if (shown == 0 && progressPanel(form)->Width() != 0)
        progressPanel(form)->SetWidth(0);
}

void SetStatusPhase(std::string text) { FormMn->Stats->Panels(0)->SetText(text); }

void SetStatusMessage(std::string text) { FormMn->Stats->Panels(1)->SetText(text); }

void SetCurrentClass(unClass* cls) { FormMn->CurrentClass = cls; }

void DrawProgress(TFormMn* form)
{
    TStatusPanel* panel = progressPanel(form);
    if (form->Progress == 0) {
        panel->SetWidth(0);
        return;
    }
    if (panel->Width() != kBarWidth)
        panel->SetWidth(kBarWidth);

    const TRect r = form->Stats->ClientRect();
    const int right = r.Left + panel->Width();
    const int p = form->Progress;
    TCanvas* canvas = form->Stats->Canvas();
    const TColor brush = canvas->Brush.Color;
    const TColor pen = canvas->Pen.Color;

    canvas->Pen.Color = clBlack;
    canvas->Brush.Color = kDoneColor;
    canvas->Rectangle(r.Left, r.Top, r.Left + p, r.Bottom);
    canvas->Brush.Color = kToDoColor;
    canvas->Rectangle(r.Left + p, r.Top, right, r.Bottom);

    const std::string& phase = panel->Text();
    const int w = canvas->TextWidth(phase);
    const int h = canvas->TextHeight(phase);
    canvas->TextOut(right / 2 - w / 2, r.Bottom / 2 - h / 2, phase);
    // The left edge of the bar, over whatever the text covered there.
    canvas->MoveTo(0, 0);
    canvas->LineTo(0, right);

    canvas->Pen.Color = pen;
    canvas->Brush.Color = brush;
}

void TFormMn::StatsDrawPanel(TStatusBar*, TStatusPanel* Panel, const TRect&)
{
    if (Panel->Index() == 0)
        DrawProgress(this);
}

} // namespace vorn
