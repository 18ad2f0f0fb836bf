/*
 * Draws a straight line over its parent. Each end-point setter calls place(), which moves and
 * resizes the widget to the line's bounding box; paintEvent then draws between the end points
 * shifted into the widget's own coordinates.
 */
#include "platform/LineControl.h"

#include "platform/OverlayPixels.h"
#include "platform/QtColor.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace scrivala {

LineControl::LineControl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    place();
}

void LineControl::BorderColor(uint32_t color)
{
    // Only the low 24 bits are kept, so 0xFF112233 is stored as 0x112233.
    borderColor_ = color & 0xFFFFFF;
    update();
}

void LineControl::X1(float value)
{
    x1_ = value;
    place();
}

void LineControl::Y1(float value)
{
    y1_ = value;
    place();
}

void LineControl::X2(float value)
{
    x2_ = value;
    place();
}

void LineControl::Y2(float value)
{
    y2_ = value;
    place();
}

// The widget covers the line's bounding box, one pixel wider and higher so that
// both end points lie inside it.
void LineControl::place()
{
    const int x1 = OverlayPixel(x1_);
    const int y1 = OverlayPixel(y1_);
    const int x2 = OverlayPixel(x2_);
    const int y2 = OverlayPixel(y2_);
    // Ends at pixels 10 and 4 give left 4 and width 7.
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(ToQColor(borderColor_));
    // The end points are in parent pixels, so the widget's origin is subtracted.
    const QPoint origin = geometry().topLeft();
    painter.drawLine(
        QPoint(OverlayPixel(x1_), OverlayPixel(y1_)) - origin, QPoint(OverlayPixel(x2_), OverlayPixel(y2_)) - origin);
}

} // namespace scrivala
