#pragma once

#include <QFont>
#include <QWidget>

namespace scrivala {

// Windows laid out in pixels from their twips designs were drawn for a small
// dialog font; their text keeps that size, whatever the desktop's font.
inline constexpr int kDialogFontPixels = 10;

inline void UseDialogFont(QWidget& window)
{
    QFont small = window.font();
    small.setPixelSize(kDialogFontPixels);
    window.setFont(small);
}

} // namespace scrivala
