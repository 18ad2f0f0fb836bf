#include "platform/ImageListControl.h"

#include "platform/QtColor.h"

#include <QPixmap>

namespace scrivala {

ImageListControl::ImageListControl(std::string name, int imageSize, uint32_t maskColor)
    : name_(std::move(name))
    , size_(imageSize)
    , maskColor_(maskColor & 0xFFFFFF)
{
}

void ImageListControl::Add(const QImage& picture)
{
    QImage held = picture.convertToFormat(QImage::Format_RGB888);
    if (held.size() != QSize(size_, size_))
        held = held.scaled(size_, size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage shown = held.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = ToQColor(maskColor_).rgb();
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (line[x] == mask)
                line[x] = qRgba(0, 0, 0, 0);
    }
    icons_.emplace_back(QPixmap::fromImage(shown));
    pictures_.push_back(std::move(held));
}

QImage ImageListControl::Picture(int16_t index) const
{
    if (index < 1 || index > Count())
        return QImage();
    return pictures_[static_cast<size_t>(index - 1)];
}

QIcon ImageListControl::Icon(int16_t index) const
{
    if (index < 1 || index > Count())
        return QIcon();
    return icons_[static_cast<size_t>(index - 1)];
}

} // namespace scrivala
