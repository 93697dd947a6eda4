// The Qt side of a canvas: a painter lent for one paint, or a paint device drawn on between paints.
#pragma once

#include "platform/Graphics.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <vector>

namespace vorn {

struct CanvasImpl {
    QPainter* painter = nullptr;   // set while a paint lends its painter
    QPaintDevice* device = nullptr; // drawn on when no painter is lent
    QFont font;
    std::function<void()> changed;  // told after drawing on the device
};

struct TImageList::Impl {
    std::vector<QPixmap> images;
};

namespace qt {

// Lends a painter to a canvas for a scope, with a font.
class CanvasLease {
public:
    CanvasLease(TCanvas& canvas, QPainter& painter, const QFont& font);
    ~CanvasLease();
    CanvasLease(const CanvasLease&) = delete;
    CanvasLease& operator=(const CanvasLease&) = delete;

private:
    CanvasImpl& m_impl;
    QPainter* m_previous;
};

} // namespace qt

} // namespace vorn
