#pragma once

#include "platform/Twips.h"

#include <QRect>

namespace scrivala {

// A control's place, designed in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace scrivala
