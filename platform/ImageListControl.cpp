/*
 * Holds pictures as entries drawn on first use. Add stores a draw function, and the first Picture
 * or Icon call for an index runs it once. That call converts and scales the result and caches both
 * the picture and an icon whose mask-colour pixels are transparent.
 */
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
    // A ready picture is wrapped as a draw function, so both Add forms share the same drawing
    // path.
    Add([picture] { return picture; });
}

void ImageListControl::Add(std::function<QImage()> draw)
{
    entries_.push_back({ std::move(draw), QImage(), QIcon() });
}

const ImageListControl::Entry* ImageListControl::entry(int16_t index) const
{
    // Numbers start at 1, so index 1 is entries_[0]; 0 or anything above Count() gives null.
    if (index < 1 || index > Count())
        return nullptr;
    Entry& e = entries_[static_cast<size_t>(index - 1)];
    if (e.draw) {
        QImage held = e.draw().convertToFormat(QImage::Format_RGB888);
        // Clearing draw marks the entry as drawn, so later calls return the cached picture and
        // icon.
        e.draw = nullptr;
        if (held.size() != QSize(size_, size_))
            held = held.scaled(size_, size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        QImage shown = held.convertToFormat(QImage::Format_ARGB32);
        // Both the opaque ARGB pixels and the mask value carry full alpha, so exact equality finds
        // mask pixels; those become fully transparent.
        const QRgb mask = ToQColor(maskColor_).rgb();
        for (int y = 0; y < shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if (line[x] == mask)
                    line[x] = qRgba(0, 0, 0, 0);
        }
        e.icon = QIcon(QPixmap::fromImage(shown));
        e.picture = std::move(held);
    }
    return &e;
}

QImage ImageListControl::Picture(int16_t index) const
{
    const Entry* e = entry(index);
    return e ? e->picture : QImage();
}

QIcon ImageListControl::Icon(int16_t index) const
{
    const Entry* e = entry(index);
    return e ? e->icon : QIcon();
}

} // namespace scrivala
