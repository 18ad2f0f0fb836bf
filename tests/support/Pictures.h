#pragma once

// Looking at pictures drawn in code.

#include <QImage>
#include <QRgb>

namespace scrivala::test {

// How many pixels of the picture are not the mask colour.
inline int CoveredPixels(const QImage& picture, QRgb mask)
{
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            covered += picture.pixel(x, y) != mask;
    return covered;
}

} // namespace scrivala::test
