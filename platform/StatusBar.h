// A status bar of panels: text panels, and owner-drawn panels painted by OnDrawPanel.
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <string>

namespace vorn {

class TStatusBar;

enum class TStatusPanelStyle { Text, OwnerDraw };
enum class TStatusPanelBevel { None, Lowered };

// One panel; the last one runs to the right end of the bar.
class TStatusPanel {
public:
    int Index() const { return m_index; }
    int Width() const { return m_width; }
    void SetWidth(int width);
    // Drawn by the bar for a text panel; an owner-drawn panel only keeps it.
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);
    TStatusPanelStyle Style() const { return m_style; }
    void SetStyle(TStatusPanelStyle style);
    void SetBevel(TStatusPanelBevel bevel);
    TStatusPanelBevel Bevel() const { return m_bevel; }

private:
    friend class TStatusBar;
    TStatusPanel(TStatusBar& bar, int index) : m_bar(bar), m_index(index) {}
    TStatusBar& m_bar;
    int m_index;
    int m_width = 50;
    std::string m_text;
    TStatusPanelStyle m_style = TStatusPanelStyle::Text;
    TStatusPanelBevel m_bevel = TStatusPanelBevel::Lowered;
};

// Paints an owner-drawn panel; Rect is the panel's rectangle in the bar's client coordinates.
using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TControl {
public:
    explicit TStatusBar(TWinControl* parent);
    ~TStatusBar() override;
    // Appends a panel.
    TStatusPanel* AddPanel();
    int PanelCount() const;
    TStatusPanel* Panels(int index) const;
    // The bar's client rectangle (origin at its top-left corner).
    TRect ClientRect() const;
    // Draws on the bar; usable inside OnDrawPanel and at any other time (the bar shows it at once).
    TCanvas* Canvas();

    TDrawPanelEvent OnDrawPanel;

    struct Impl;

private:
    friend class TStatusPanel;
    void panelChanged();
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
