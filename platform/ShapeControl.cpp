/*
 * Draws the outline of a rectangle or of a centred circle over its parent. Each position or size
 * setter stores its float and calls place, which rounds all four values to pixels and sets them as
 * the widget's geometry. The shape, color and style setters only schedule a repaint.
 */
#include "platform/ShapeControl.h"

#include "platform/OverlayPixels.h"
#include "platform/QtColor.h"

#include <QPainter>

#include <algorithm>

namespace scrivala {

ShapeControl::ShapeControl(QWidget* parent, Kind kind)
    : QWidget(parent)
    , kind_(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeControl::Shape(Kind kind)
{
    kind_ = kind;
    update();
}

void ShapeControl::BorderColor(uint32_t color)
{
    // Only the low 24 bits are kept, so 0xFF0000FF is stored as 0x0000FF.
    borderColor_ = color & 0xFFFFFF;
    update();
}

void ShapeControl::BorderStyle(int16_t style)
{
    borderStyle_ = style;
    update();
}

void ShapeControl::Left(float value)
{
    left_ = value;
    place();
}

void ShapeControl::Top(float value)
{
    top_ = value;
    place();
}

void ShapeControl::Width(float value)
{
    width_ = value;
    place();
}

void ShapeControl::Height(float value)
{
    height_ = value;
    place();
}

void ShapeControl::place()
{
    // A negative size becomes 0, so the geometry is never inverted.
    setGeometry(
        OverlayPixel(left_), OverlayPixel(top_), std::max(OverlayPixel(width_), 0), std::max(OverlayPixel(height_), 0));
}

void ShapeControl::paintEvent(QPaintEvent*)
{
    if (width() < 1 || height() < 1)
        return;
    QPainter painter(this);
    QPen pen(ToQColor(borderColor_));
    if (borderStyle_ == Dot)
        pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (kind_ == Circle) {
        const int side = std::min(width(), height());
        // A 40x20 widget gives a side of 20 at x 10, y 0. The half-pixel inset and the side less
        // one keep the pen's line inside the widget.
        const int x = (width() - side) / 2;
        const int y = (height() - side) / 2;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QRectF(x + 0.5, y + 0.5, side - 1.0, side - 1.0));
    } else {
        // A one-pixel pen draws one pixel past the given size, so the rectangle is one less each
        // way.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

} // namespace scrivala
