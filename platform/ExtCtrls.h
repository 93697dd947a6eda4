// Further controls: flat speed button, bevel line, image, and the splitter between aligned controls.
#pragma once

#include "platform/Controls.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorn {

// A button that takes no focus; flat until the mouse is over it.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TWinControl* parent);
    ~TSpeedButton() override;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    void SetFlat(bool flat);

    TNotifyEvent OnClick;

private:
    std::string m_caption;
};

// A raised line along the bottom edge of the control.
class TBevel : public TControl {
public:
    explicit TBevel(TWinControl* parent);
    ~TBevel() override;
};

// A picture; a click on it fires OnClick.
class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    ~TImage() override;
    // Loads the bytes of a PNG, BMP or XPM file; false when they hold no image.
    bool LoadFromData(std::string_view imageData);
    // The control takes the picture's size.
    void SetAutoSize(bool autoSize);
    // The picture is scaled to the control.
    void SetStretch(bool stretch);
    // The colour of the picture's bottom-left pixel is not drawn.
    void SetTransparent(bool transparent);

    TNotifyEvent OnClick;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Dragged with the mouse, it resizes the control aligned next to it (on release) and fires OnMoved.
class TSplitter : public TControl {
public:
    explicit TSplitter(TWinControl* parent);
    ~TSplitter() override;
    // Neither side gets smaller than this (30 at start).
    void SetMinSize(int minSize);

    TNotifyEvent OnMoved;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
