/*
 * Implements the picture box widget. The picture is always kept converted to packed blue-green-red
 * bytes; it is painted over the back colour inside an optional one-pixel border, and it is read
 * and written pixel by pixel through Point and PSet. The setters store their value and then refit
 * or repaint; FitPicture reads the stored border and picture, so it runs after them. Qt mouse and
 * key events become the box's signals, with positions shifted by the border into the inner pixel
 * scale. A left press followed by a release inside the box gives Click.
 */
#include "platform/PictureBox.h"

#include "platform/MouseCodes.h"
#include "platform/QtColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace scrivala {

namespace {

// The character code a key delivers, or 0 for a key that delivers none.
int16_t characterCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Other keys give the first UTF-16 unit of their text. A character above 255, or a key with no
    // text, gives 0.
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    const char16_t code = text.at(0).unicode();
    return code > 0 && code < 256 ? static_cast<int16_t>(code) : 0;
}

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    // Focus comes only from a click, so KeyPress follows a click on the box. Opaque painting is
    // possible because paintEvent fills the whole rect itself.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::Picture(const QImage& picture)
{
    // Converting here is what lets Point, PSet and PictureBits rely on three bytes per pixel for
    // every picture. The box is refitted before Change, so a handler sees the new size.
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_BGR888);
    FitPicture();
    update();
    emit Change();
}

uint8_t* PictureBox::PictureBits()
{
    return picture_.isNull() ? nullptr : picture_.bits();
}

QImage PictureBox::Image() const
{
    QImage image(std::max(ScaleWidth(), 1), std::max(ScaleHeight(), 1), QImage::Format_BGR888);
    image.fill(ToQColor(backColor_));
    if (!picture_.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, picture_);
    }
    return image;
}

void PictureBox::BackColor(uint32_t color)
{
    // Only the low 24 bits are kept, so 0xFF123456 is stored as 0x123456.
    backColor_ = color & 0xFFFFFF;
    update();
}

void PictureBox::AutoSize(bool on)
{
    autoSize_ = on;
    FitPicture();
}

void PictureBox::BorderStyle(int16_t style)
{
    borderStyle_ = style;
    FitPicture();
    update();
}

void PictureBox::FitPicture()
{
    // A 100x50 picture with a border of 1 makes the box 102x52.
    if (autoSize_ && !picture_.isNull())
        resize(picture_.width() + 2 * border(), picture_.height() + 2 * border());
}

int PictureBox::ScaleWidth() const
{
    return std::max(width() - 2 * border(), 0);
}

int PictureBox::ScaleHeight() const
{
    return std::max(height() - 2 * border(), 0);
}

int32_t PictureBox::Point(int x, int y) const
{
    if (picture_.isNull() || x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height())
        return -1;
    // Three bytes a pixel, blue first.
    const uint8_t* pixel = picture_.constScanLine(y) + 3 * x;
    // Blue moves to bits 16-23 and red to bits 0-7: bytes 0x10, 0x20, 0x30 (blue, green, red) give
    // 0x302010. The top byte is always 0, so no colour equals -1.
    return pixel[2] | pixel[1] << 8 | pixel[0] << 16;
}

void PictureBox::PSet(int x, int y, uint32_t color)
{
    const QSize inner(std::max(ScaleWidth(), 0), std::max(ScaleHeight(), 0));
    // Only the dimensions that are too small grow: a 10x10 picture in a 20x5 inner area becomes
    // 20x10. A null picture becomes an inner-size picture in the back colour. The replacement
    // image has new memory, so earlier PictureBits pointers no longer point at it.
    if (picture_.width() < inner.width() || picture_.height() < inner.height()) {
        QImage grown(std::max(picture_.width(), inner.width()), std::max(picture_.height(), inner.height()),
                     QImage::Format_BGR888);
        grown.fill(ToQColor(backColor_));
        if (!picture_.isNull()) {
            QPainter painter(&grown);
            painter.drawImage(0, 0, picture_);
        }
        picture_ = std::move(grown);
    }
    // The point must lie in both the picture and the inner area, so the pixels of a picture larger
    // than the box beyond its inner area stay unwritten.
    if (!picture_.valid(x, y) || x >= inner.width() || y >= inner.height())
        return;
    // Bytes are written blue first, the reverse of the 0x00BBGGRR value, matching what Point
    // reads.
    uint8_t* pixel = picture_.scanLine(y) + 3 * x;
    pixel[0] = static_cast<uint8_t>(color >> 16);
    pixel[1] = static_cast<uint8_t>(color >> 8);
    pixel[2] = static_cast<uint8_t>(color);
    update();
}

void PictureBox::Refresh()
{
    // repaint paints at once, where the setters' update only schedules a paint.
    repaint();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int b = border();
    // The fill covers the whole widget before the picture is drawn at (b, b). The outline is drawn
    // last and sits on the widget's outermost pixels, which the border keeps free of picture.
    painter.fillRect(rect(), ToQColor(backColor_));
    if (!picture_.isNull())
        painter.drawImage(b, b, picture_);
    if (b) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // With a border of 1, widget pixel (1, 1) is reported as (0, 0).
    const QPointF at = event->position() - QPointF(border(), border());
    if (event->button() == Qt::LeftButton)
        pressedLeft_ = true;
    emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position() - QPointF(border(), border());
    emit MouseMove(MouseButtonsHeld(event->buttons()), ShiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position() - QPointF(border(), border());
    emit MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), float(at.x()), float(at.y()));
    // Click needs a left press seen by this box and a release inside its rect, border included; a
    // release outside still sends MouseUp.
    if (event->button() == Qt::LeftButton && pressedLeft_) {
        pressedLeft_ = false;
        if (rect().contains(event->position().toPoint()))
            emit Click();
    }
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    int16_t code = characterCode(*event);
    // Keys without a character code are passed to QWidget's default handling rather than consumed.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit KeyPress(code);
}

} // namespace scrivala
