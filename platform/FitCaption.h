#pragma once

#include <QLabel>

#include <algorithm>

namespace scrivala {

// Designs laid out for another font can leave a caption less room than its text
// needs in the window's font: the caption grows to its text, and the box beside
// it starts `gap` pixels after it, keeping its width as far as the pixel column
// `right` allows.
inline void FitCaption(QLabel& caption, QWidget& box, int gap, int right)
{
    const int needed = caption.sizeHint().width();
    if (caption.width() < needed)
        caption.resize(needed, caption.height());
    const int left = std::max(box.x(), caption.geometry().right() + 1 + gap);
    const int last = std::min(left + box.width() - 1, right);
    box.setGeometry(left, box.y(), last - left + 1, box.height());
}

} // namespace scrivala
