/*
 * Draws the eight pictures of the main toolbar's list. TopToolPicture paints one picture onto a
 * transparent 24 x 24 image with antialiasing, using the shared pieces below (terrain, folder,
 * page, window, cog, bent arrow) and the fixed colours, then OnMask flattens it onto the mask
 * colour. Coordinates are pixels of that square; the .5 offsets put 1-pixel lines on pixel centres
 * so they stay sharp.
 */
#include "shell/TopToolArt.h"

#include "platform/QtColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace scrivala {

namespace {

const QColor kLineInk(40, 40, 48);
const QColor kFolder(240, 196, 72);
const QColor kFolderBack(196, 148, 40);
const QColor kPaper(252, 252, 248);
const QColor kTextLine(120, 124, 136);
const QColor kTitleBar(40, 84, 168);
const QColor kWindowFace(214, 214, 214);
const QColor kArrow(36, 156, 68);
const QColor kCross(208, 36, 36);
const QColor kCog(228, 124, 32);
const QColor kCrate(222, 150, 60);
const QColor kLensGlass(204, 228, 250);
const QColor kHandle(120, 78, 40);
// The mini map's guide box, red 192.
const QColor kGuide(192, 0, 0);
// The map's object colours: light red and light green.
const QColor kUnscaled(255, 128, 128);
const QColor kScaled(128, 255, 128);
// What a half-covered edge pixel is blended with: a light toolbar face.
const QColor kFace(224, 224, 224);

// A height map in small: grey levels of two hills, filled pixel by pixel.
void Terrain(QPainter& p, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // u and v run from 0 to just under 1 across the area, so both hills sit at the same
            // relative spots whatever the area's size.
            const double u = static_cast<double>(x - area.left()) / area.width();
            const double v = static_cast<double>(y - area.top()) / area.height();
            // Two bumps, one of height 1 at (0.3, 0.35) and one of height 0.7 at (0.75, 0.75); at
            // the first peak the sum is about 1 + 0.7 * exp(-4.35) = 1.009.
            const double hill = std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.35) * (v - 0.35)) * 9.0)
                + 0.7 * std::exp(-((u - 0.75) * (u - 0.75) + (v - 0.75) * (v - 0.75)) * 12.0);
            // Capping at 1 keeps grey within 56 to 236, so that 1.009 gives 236 rather than
            // running past it.
            const int grey = 56 + static_cast<int>(std::lround(std::min(hill, 1.0) * 180.0));
            p.fillRect(QRect(x, y, 1, 1), QColor(grey, grey, grey));
        }
    }
}

void Outline(QPainter& p, const QRectF& box)
{
    p.setPen(QPen(kLineInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

void OpenFolder(QPainter& p)
{
    p.setPen(QPen(kLineInk, 1));
    p.setBrush(kFolderBack);
    p.drawRect(QRectF(1.5, 3.5, 6, 3));
    // The back of the folder and its tab, drawn first so the front flap covers their lower part.
    p.drawRect(QRectF(1.5, 5.5, 15, 13));
    p.setBrush(kFolder);
    p.drawPolygon(QPolygonF({ QPointF(1.5, 18.5), QPointF(4.5, 9.5), QPointF(19.5, 9.5), QPointF(16.5, 18.5) }));
}

// A sheet of paper with lines of text.
void Page(QPainter& p, const QRectF& sheet, int lines)
{
    p.setPen(QPen(kLineInk, 1));
    p.setBrush(kPaper);
    p.drawRect(sheet);
    p.setPen(QPen(kTextLine, 1));
    for (int i = 0; i < lines; ++i) {
        const double y = sheet.top() + 3 + 2 * i;
        // Every third line stops 5 pixels short of the right edge instead of 2; lines lie 2 pixels
        // apart, from 3 below the top.
        const double right = sheet.right() - (i % 3 == 2 ? 5 : 2);
        p.drawLine(QPointF(sheet.left() + 2, y), QPointF(right, y));
    }
}

// A small window with its blue title bar; returns the inside below the bar.
QRect Window(QPainter& p)
{
    p.setPen(QPen(kLineInk, 1));
    p.setBrush(kWindowFace);
    p.drawRect(QRectF(1.5, 2.5, 20, 18));
    p.fillRect(QRect(2, 3, 20, 3), kTitleBar);
    // The inside lies below the title bar within the frame; ShowMinimap fills it with terrain.
    return QRect(3, 7, 18, 13);
}

void Cog(QPainter& p, QPointF centre)
{
    p.setPen(QPen(kLineInk, 1));
    p.setBrush(kCog);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const QPointF at(centre.x() + 4.6 * std::cos(a), centre.y() + 4.6 * std::sin(a));
        // Eight teeth 45 degrees apart, each a circle of radius 1.6 centred 4.6 from the middle,
        // overlapping the body.
        teeth.addEllipse(at, 1.6, 1.6);
    }
    teeth.addEllipse(centre, 4.2, 4.2);
    // simplified() merges the overlapping circles into one outline, so the pen draws only the
    // outer edge and not every circle.
    p.drawPath(teeth.simplified());
    p.setBrush(kPaper);
    p.drawEllipse(centre, 1.5, 1.5);
}

// A bent arrow along a circle, from angle `from` to `to` (degrees, counter-
// clockwise from three o'clock), with its head at `to`.
void ArcArrow(QPainter& p, QPointF centre, double radius, double from, double to)
{
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(box, from);
    // Qt arc angles are in degrees, counter-clockwise, so arcTo takes the sweep to - from.
    arc.arcTo(box, from, to - from);
    // Flat caps keep the arc's end from poking out past the arrow head.
    p.setPen(QPen(kArrow, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);

    const double a = to * std::numbers::pi / 180;
    // Screen y grows downward, hence the minus before the sine.
    const QPointF end(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    // The tangent pointing onward in the counter-clockwise direction: at 90 degrees (the top) it
    // is (-1, 0), to the left.
    const QPointF ahead(-std::sin(a), -std::cos(a));
    const QPointF outward(std::cos(a), -std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    // The head's tip lies 3.5 ahead of the arc's end and its base reaches 3.4 either side along
    // the radius.
    p.drawPolygon(QPolygonF({ end + ahead * 3.5, end + outward * 3.4, end - outward * 3.4 }));
}

void LoadMap(QPainter& p)
{
    OpenFolder(p);
    Terrain(p, QRect(11, 10, 11, 12));
    Outline(p, QRectF(10.5, 9.5, 12, 13));
}

void LoadScene(QPainter& p)
{
    OpenFolder(p);
    Page(p, QRectF(12.5, 8.5, 10, 14), 5);
}

void BuildScript(QPainter& p)
{
    Page(p, QRectF(2.5, 1.5, 14, 20), 8);
    Cog(p, QPointF(17, 17));
}

void ShowCurrentItem(QPainter& p)
{
    Window(p);
    p.setPen(QPen(kLineInk, 1));
    p.setBrush(kCrate.lighter(125));
    p.drawPolygon(QPolygonF({ QPointF(7.5, 11.5), QPointF(10.5, 8.5), QPointF(17.5, 8.5), QPointF(14.5, 11.5) }));
    p.setBrush(kCrate.darker(125));
    p.drawPolygon(QPolygonF({ QPointF(14.5, 11.5), QPointF(17.5, 8.5), QPointF(17.5, 15.5), QPointF(14.5, 18.5) }));
    p.setBrush(kCrate);
    p.drawRect(QRectF(7.5, 11.5, 7, 7));
}

void ShowMinimap(QPainter& p)
{
    Terrain(p, Window(p));
    p.setPen(QPen(kGuide, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8.5, 10.5, 7, 5));
}

void ZoomStandard(QPainter& p)
{
    p.setPen(QPen(kHandle, 3.2, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so the lens covers its inner end.
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(QPen(kLineInk, 1.6));
    p.setBrush(kLensGlass);
    p.drawEllipse(QPointF(9.5, 9.5), 7, 7);
    Terrain(p, QRect(7, 7, 6, 6));
    Outline(p, QRectF(6.5, 6.5, 6, 6));
}

void RefreshMap(QPainter& p)
{
    // Two arrows, one over the top with its head at 160 degrees and one under the bottom with its
    // head at 340.
    ArcArrow(p, QPointF(12, 12), 7.5, 20, 160);
    ArcArrow(p, QPointF(12, 12), 7.5, 200, 340);
}

void ResetObjects(QPainter& p)
{
    p.setPen(QPen(kLineInk, 1));
    // Four dots at the top, right, bottom and left, alternating the two object colours; the red
    // cross goes over them.
    for (const auto& [x, y, colour] : { std::tuple { 12.0, 3.5, kUnscaled }, { 20.5, 12.0, kScaled },
             { 12.0, 20.5, kUnscaled }, { 3.5, 12.0, kScaled } }) {
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, y), 2.8, 2.8);
    }
    p.setPen(QPen(kCross, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
}

// Pixels less than half covered become the mask; the others are laid over a
// toolbar face, so no edge pixel comes near the mask colour.
QImage OnMask(const QImage& drawn)
{
    const QColor mask = ToQColor(kTopToolMaskColor);
    QImage picture(drawn.size(), QImage::Format_RGB888);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Pixels mostly uncovered become exactly the mask colour; everything else is covered
            // enough to be blended over the face instead.
            if (c.alpha() < 128) {
                picture.setPixelColor(x, y, mask);
                continue;
            }
            const double a = c.alphaF();
            const auto over = [a](int top, int under) {
                // Alpha blending over kFace: an edge pixel of alpha 0.6 in line ink has red 40 *
                // 0.6 + 224 * 0.4 = 113.6, rounded to 114.
                return static_cast<int>(std::lround(top * a + under * (1 - a)));
            };
            picture.setPixelColor(
                x, y, QColor(over(c.red(), kFace.red()), over(c.green(), kFace.green()), over(c.blue(), kFace.blue())));
        }
    }
    return picture;
}

} // namespace

QImage TopToolPicture(int16_t index)
{
    QImage drawn(kTopToolSize, kTopToolSize, QImage::Format_ARGB32);
    // Pixels no drawing touches keep alpha 0 and so become the mask.
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        switch (index) {
        case 1: LoadMap(p); break;
        case 2: LoadScene(p); break;
        case 3: BuildScript(p); break;
        case 4: ShowCurrentItem(p); break;
        case 5: ShowMinimap(p); break;
        case 6: ZoomStandard(p); break;
        case 7: RefreshMap(p); break;
        case 8: ResetObjects(p); break;
        // An unknown index draws nothing, so the whole picture comes out as mask.
        default: break;
        }
    }
    return OnMask(drawn);
}

} // namespace scrivala
