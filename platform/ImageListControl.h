#pragma once

#include <QIcon>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scrivala {

// A named list of 24-bit pictures of one size, numbered from 1, that toolbars
// and picture boxes take their pictures from. Pixels of the mask colour are the
// see-through part of a picture when it is shown as an icon. A picture may be
// given as the way to draw it, and is then drawn when it is first asked for.
class ImageListControl {
public:
    // maskColor is 0x00BBGGRR.
    ImageListControl(std::string name, int imageSize, uint32_t maskColor);

    const std::string& Name() const { return name_; }
    int ImageWidth() const { return size_; }
    int ImageHeight() const { return size_; }
    uint32_t MaskColor() const { return maskColor_; }
    int16_t Count() const { return static_cast<int16_t>(entries_.size()); }

    // Adds a picture at the end, scaled to the list's size where it differs.
    void Add(const QImage& picture);
    void Add(std::function<QImage()> draw);

    // Picture number `index` as held (Format_RGB888), a null image for a number
    // outside 1 to Count().
    QImage Picture(int16_t index) const;

    // The picture with its mask colour see-through; a null icon outside 1 to Count().
    QIcon Icon(int16_t index) const;

private:
    std::string name_;
    int size_;
    uint32_t maskColor_;
    struct Entry {
        std::function<QImage()> draw;
        QImage picture;
        QIcon icon;
    };

    // The entry of picture `index` with its picture drawn; nullptr outside the list.
    const Entry* entry(int16_t index) const;

    mutable std::vector<Entry> entries_;
};

} // namespace scrivala
