#pragma once

#include <QColor>

#include <cstdint>

namespace scrivala {

// Colours travel through the editor as 0x00BBGGRR values; Qt wants a QColor.
inline QColor ToQColor(uint32_t color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline uint32_t FromQColor(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8
        | static_cast<uint32_t>(color.blue()) << 16;
}

} // namespace scrivala
