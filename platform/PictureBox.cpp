#include "platform/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace scrivala {

namespace {

QRgb toRgb(uint32_t colour)
{
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

uint32_t fromRgb(QRgb rgb)
{
    return static_cast<uint32_t>(qRed(rgb)) | static_cast<uint32_t>(qGreen(rgb)) << 8
        | static_cast<uint32_t>(qBlue(rgb)) << 16;
}

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitPicture();
}

uint32_t PictureBox::BackColor() const
{
    return backColor_;
}

void PictureBox::BackColor(uint32_t colour)
{
    backColor_ = colour & 0x00FFFFFF;
    fitPicture();
    picture_.fill(toRgb(backColor_));
    update();
}

void PictureBox::PSet(int x, int y, uint32_t colour)
{
    fitPicture();
    if (!picture_.valid(x, y))
        return;
    picture_.setPixel(x, y, toRgb(colour));
    update();
}

int32_t PictureBox::Point(int x, int y) const
{
    if (!rect().contains(x, y))
        return -1;
    if (!picture_.valid(x, y))
        return static_cast<int32_t>(backColor_);
    return static_cast<int32_t>(fromRgb(picture_.pixel(x, y)));
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    fitPicture();
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    fitPicture();
    QWidget::resizeEvent(event);
}

void PictureBox::fitPicture()
{
    if (picture_.size() == size())
        return;
    QImage fitted(size(), QImage::Format_RGB32);
    if (!fitted.isNull()) {
        fitted.fill(toRgb(backColor_));
        if (!picture_.isNull()) {
            QPainter painter(&fitted);
            painter.drawImage(0, 0, picture_);
        }
    }
    picture_ = std::move(fitted);
}

} // namespace scrivala
