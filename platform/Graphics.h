// Drawing: a canvas with pen, brush and font, and a list of 16 x 16 images drawn onto it.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorn {

struct CanvasImpl;

enum class TPenStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::Solid;
};

struct TBrush {
    TColor Color = clWhite;
};

// Face and size are those of the control drawn on.
struct TFont {
    TColor Color = clBlack;
    bool Underline = false;
};

// A surface to draw on with the classic rules: right and bottom coordinates are exclusive.
class TCanvas {
public:
    explicit TCanvas(std::unique_ptr<CanvasImpl> impl);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // A one-pixel outline in the pen colour and the inside filled with the brush; with a clear pen only the fill,
    // one pixel smaller in width and height.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect);
    // Text with its top-left corner at (x, y) on a background of the brush colour.
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // Moves the pen without drawing.
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), the end point excluded; the pen then stands at (x, y).
    void LineTo(int x, int y);
    TPoint PenPos() const { return m_penPos; }

    // The Qt side; defined in platform/qt/CanvasImpl.h.
    CanvasImpl& impl() const { return *m_impl; }

private:
    std::unique_ptr<CanvasImpl> m_impl;
    TPoint m_penPos;
};

// Images of 16 x 16 pixels with a transparent background, drawn by index.
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;

    // Adds an image from the bytes of a PNG, BMP or XPM file; its index, or -1 when the bytes are no 16 x 16 image.
    int Add(std::string_view imageData);
    int Count() const;
    // Draws image index with its top-left corner at (x, y); greyed when not enabled.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;

    // The Qt side.
    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
