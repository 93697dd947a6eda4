// The Qt side of every control: its widget, its placement, and the layout of the controls inside it.
#pragma once

#include "platform/Controls.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace vorn {

struct ControlCore {
    explicit ControlCore(TControl* self, TWinControl* parent);
    ~ControlCore();

    // Takes ownership of the control's widget; client is where child controls go (default: the widget itself).
    void setWidget(QWidget* widget, QWidget* client = nullptr);
    // The widget child controls are put in.
    QWidget* clientWidget() const { return client ? client.data() : widget.data(); }
    // The widget a new child of parent is created in.
    static QWidget* parentWidget(TWinControl* parent);
    static ControlCore& of(const TControl& control) { return control.core(); }

    // Lays out the child controls for the current client size.
    void realign();
    // Converts a point of a widget inside the control to the control's client coordinates.
    QPoint toClient(const QWidget* from, QPoint point) const;
    // Handles a context-menu request: OnContextPopup, then the popup menu.
    bool contextPopup(const QWidget* from, QPoint pos, QPoint globalPos, bool fromKeyboard);

    TControl* self;
    TWinControl* parent;
    QPointer<QWidget> widget;
    QPointer<QWidget> client;
    QRect bounds;          // as placed, in the parent's client coordinates
    QRect explicitBounds;  // as last set by the program
    QSize anchorBase;      // parent's client size when explicitBounds were set
    TAlign align = TAlign::None;
    TAnchors anchors;
    TPopupMenu* popup = nullptr;
    std::vector<TControl*> children;
    // Replaces the align layout of the children (the page control places its sheets itself).
    std::function<void()> customLayout;
    // Lets a widget inside the control (a viewport) report context-menu requests as the control's.
    void watch(QWidget* inner);
    QObject* filter = nullptr; // owned; handles resizes and context-menu requests
    bool inRealign = false;
};

} // namespace vorn
