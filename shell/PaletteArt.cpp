/*
 * Draws the pictures of the object palettes. PalettePicture looks up a cache keyed by kind, index
 * and size, and on a miss DrawPicture paints the picture into a transparent image through a Sketch
 * that maps a 64-unit grid onto the requested size. Each palette kind has one routine that picks
 * the drawing for an index; an index without a case paints nothing and yields a picture of plain
 * mask grey. OnMaskGrey then composites the drawing over the palette mask colour into an opaque
 * RGB888 image, turning barely covered edge pixels into pure mask so they count as background.
 */
#include "shell/PaletteArt.h"

#include "platform/QtColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <tuple>

namespace scrivala {

namespace {

// Every picture is designed on a 64 x 64 grid and scaled to the size asked for.
constexpr qreal kGrid = 64.0;

// The shared colours; kInk is the outline colour and also the ink of letters, cracks, checks and
// other dark details.
const QColor kInk(34, 34, 40);
const QColor kMetal(176, 184, 198);
const QColor kSteel(112, 120, 134);
const QColor kDarkMetal(70, 74, 84);
const QColor kWhite(246, 246, 242);
const QColor kRed(214, 44, 40);
const QColor kBlue(40, 96, 214);
const QColor kGreen(44, 164, 64);
const QColor kYellow(244, 204, 36);
const QColor kOrange(240, 136, 28);
const QColor kPurple(146, 64, 196);
const QColor kRock(128, 116, 104);
const QColor kSand(200, 168, 112);
const QColor kRust(156, 92, 52);
const QColor kStone(176, 164, 140);
const QColor kGlass(150, 206, 236);
const QColor kLeaf(64, 156, 56);
const QColor kAlien(150, 84, 60);

// Drawing on the 64-unit grid with the house look: shapes filled with a soft
// light-to-dark gradient inside a dark outline of about one pixel at any size.
class Sketch {
public:
    // The outline width is kept in grid units so that after scaling it is max(1, size / 28)
    // pixels: at size 16 that is 1 pixel, or 4 grid units; at size 56 it is 2 pixels, about 2.29
    // grid units.
    Sketch(QPainter& painter, int size)
        : p(painter)
        , edge_(std::max(1.0, size / 28.0) * kGrid / size)
    {
        // Antialiasing is what leaves the partly covered edge pixels that OnMaskGrey later folds
        // into the mask grey.
        p.setRenderHint(QPainter::Antialiasing);
        // From here on every coordinate is on the 64-unit grid, and pen widths too, since the
        // scale applies to non-cosmetic pens as well.
        p.scale(size / kGrid, size / kGrid);
    }

    // The outline width in grid units, for drawing code that strokes with the painter directly and
    // wants the house outline.
    qreal Edge() const { return edge_; }

    // Fills the path with a diagonal gradient over its bounding box, a lighter shade at the top
    // left through the colour itself at 55 % to a darker shade at the bottom right, then strokes
    // it in kInk at the outline width unless outline is false.
    void Shape(const QPainterPath& path, const QColor& colour, bool outline = true)
    {
        const QRectF box = path.boundingRect();
        QLinearGradient shade(box.topLeft(), box.bottomRight());
        shade.setColorAt(0.0, colour.lighter(130));
        shade.setColorAt(0.55, colour);
        shade.setColorAt(1.0, colour.darker(125));
        p.setBrush(shade);
        // Round joins and caps give the outline rounded corners and ends.
        p.setPen(outline ? QPen(kInk, edge_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        p.drawPath(path);
    }

    // A fill without gradient or outline, for small details.
    void Flat(const QPainterPath& path, const QColor& colour)
    {
        // Sets a plain brush and no pen, replacing whatever the previous drawing left on the
        // painter.
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawPath(path);
    }

    void Rect(qreal x, qreal y, qreal w, qreal h, const QColor& colour, qreal radius = 0)
    {
        QPainterPath path;
        // With radius 0 this is a plain rectangle; the corner radius is in grid units like
        // everything else.
        path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
        Shape(path, colour);
    }

    void Ellipse(qreal cx, qreal cy, qreal rx, qreal ry, const QColor& colour, bool outline = true)
    {
        QPainterPath path;
        path.addEllipse(QPointF(cx, cy), rx, ry);
        Shape(path, colour, outline);
    }

    // Passing outline false gives the gradient fill alone, as used for flames and flat bands.
    void Poly(std::initializer_list<QPointF> points, const QColor& colour, bool outline = true)
    {
        Shape(Polygon(points), colour, outline);
    }

    // Closes the shape back to its first point, so the polygon is filled and stroked as one closed
    // outline.
    static QPainterPath Polygon(std::initializer_list<QPointF> points)
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
        return path;
    }

    // A line with round ends and no outline.
    void Line(const QPainterPath& path, const QColor& colour, qreal width)
    {
        // No brush, so a path with curves or a closed path is only stroked and its enclosed area
        // stays unfilled.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }

    void Line(std::initializer_list<QPointF> points, const QColor& colour, qreal width)
    {
        Line(Open(points), colour, width);
    }

    // A line drawn as a bar of `colour` inside the dark outline.
    void Bar(const QPainterPath& path, const QColor& colour, qreal width)
    {
        // The ink stroke is wider by one outline width on each side, so once the colour stroke
        // covers its middle an ink border of edge_ remains: width 3 at size 16 (edge 4) draws ink
        // 11 units wide under colour 3 units wide.
        Line(path, kInk, width + 2 * edge_);
        Line(path, colour, width);
    }

    void Bar(std::initializer_list<QPointF> points, const QColor& colour, qreal width)
    {
        Bar(Open(points), colour, width);
    }

    // Builds an unclosed path through the points in order, moving to the first and drawing lines
    // to the rest; an empty list gives an empty path.
    static QPainterPath Open(std::initializer_list<QPointF> points)
    {
        QPainterPath path;
        bool first = true;
        for (const QPointF& point : points) {
            if (first)
                path.moveTo(point);
            else
                path.lineTo(point);
            first = false;
        }
        return path;
    }

    // Public so drawing routines can save, transform, clip and stroke with the painter directly;
    // any pen, brush or transform they set stays on the painter for later calls until restored or
    // replaced.
    QPainter& p;

private:
    qreal edge_;
};

// Stroked capitals for keys and labels, in a box of the given place and size.
QPainterPath Glyph(char letter, const QRectF& box)
{
    // Coordinates are fractions of the box, so a glyph fits any box. Only A, B, C, D, T and N have
    // strokes; any other letter gives an empty path, for which Letter draws nothing.
    const qreal x = box.left();
    const qreal y = box.top();
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath path;
    switch (letter) {
    case 'A':
        path.moveTo(x, y + h);
        path.lineTo(x + w / 2, y);
        path.lineTo(x + w, y + h);
        path.moveTo(x + w * 0.22, y + h * 0.62);
        path.lineTo(x + w * 0.78, y + h * 0.62);
        break;
    case 'B':
        path.moveTo(x, y);
        path.lineTo(x, y + h);
        path.lineTo(x + w * 0.6, y + h);
        // The lower bowl of B reaches further (controls at 1.05 of the width, ending at 0.6) than
        // the upper one (0.95 and 0.55).
        path.cubicTo(x + w * 1.05, y + h, x + w * 1.05, y + h * 0.5, x + w * 0.6, y + h * 0.5);
        path.lineTo(x, y + h * 0.5);
        path.moveTo(x, y);
        path.lineTo(x + w * 0.55, y);
        path.cubicTo(x + w * 0.95, y, x + w * 0.95, y + h * 0.5, x + w * 0.55, y + h * 0.5);
        break;
    case 'C':
        // C starts at 50 degrees and sweeps 260 counter-clockwise, ending at 310, which leaves a
        // 100-degree opening around the right side of the box.
        path.arcMoveTo(box, 50);
        path.arcTo(box, 50, 260);
        break;
    case 'D':
        path.moveTo(x, y);
        path.lineTo(x, y + h);
        path.lineTo(x + w * 0.4, y + h);
        path.cubicTo(x + w * 1.05, y + h, x + w * 1.05, y, x + w * 0.4, y);
        // D closes back to the top of its stem, so its bowl and stem form one closed stroke.
        path.closeSubpath();
        break;
    case 'T':
        path.moveTo(x, y);
        path.lineTo(x + w, y);
        path.moveTo(x + w / 2, y);
        path.lineTo(x + w / 2, y + h);
        break;
    case 'N':
        path.moveTo(x, y + h);
        path.lineTo(x, y);
        path.lineTo(x + w, y + h);
        path.lineTo(x + w, y);
        break;
    default:
        break;
    }
    return path;
}

// A letter is stroked as a bar, so it gets the ink border around its colour like the other lines.
void Letter(Sketch& s, char letter, const QRectF& box, const QColor& colour, qreal width)
{
    s.Bar(Glyph(letter, box), colour, width);
}

// k is half the height, so the zigzag spans cy - k to cy + k: Bolt(32, 40, 30) runs from y 25 to
// 55. The top point sits right of cx and the bottom one left of it, so the bolt slants from top
// right to bottom left.
QPainterPath Bolt(qreal cx, qreal cy, qreal h)
{
    const qreal k = h / 2;
    return Sketch::Polygon({
        { cx + 0.20 * k, cy - k },
        { cx - 0.42 * k, cy + 0.10 * k },
        { cx - 0.02 * k, cy + 0.10 * k },
        { cx - 0.22 * k, cy + k },
        { cx + 0.44 * k, cy - 0.16 * k },
        { cx + 0.04 * k, cy - 0.16 * k },
    });
}

// A radiation sign: a yellow disc, three ink blades each 60 degrees wide at 120-degree steps from
// 60 degrees and reaching 0.82 of the radius, then a yellow hub over their inner points and an ink
// dot in the middle.
void Trefoil(Sketch& s, qreal cx, qreal cy, qreal r)
{
    s.Ellipse(cx, cy, r, r, kYellow);
    const QRectF outer(cx - r * 0.82, cy - r * 0.82, r * 1.64, r * 1.64);
    for (int i = 0; i < 3; ++i) {
        QPainterPath blade;
        blade.moveTo(cx, cy);
        // From the centre, arcTo first draws a line to the arc's start, and closeSubpath draws the
        // line back, so each blade is a pie slice.
        blade.arcTo(outer, 60.0 + 120.0 * i, 60.0);
        blade.closeSubpath();
        s.Flat(blade, kInk);
    }
    QPainterPath hub;
    hub.addEllipse(QPointF(cx, cy), r * 0.3, r * 0.3);
    s.Flat(hub, kYellow);
    QPainterPath dot;
    dot.addEllipse(QPointF(cx, cy), r * 0.18, r * 0.18);
    s.Flat(dot, kInk);
}

// Walks teeth * 4 points round the circle: steps 1 and 2 of every four sit on the outer radius and
// steps 0 and 3 on 0.78 of it, so each tooth is a flat-topped trapezoid followed by a valley. With
// 8 teeth that is 32 points 11.25 degrees apart.
QPainterPath Gear(qreal cx, qreal cy, qreal r, int teeth)
{
    QPainterPath path;
    const qreal inner = r * 0.78;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = 2 * std::numbers::pi * i / (teeth * 4);
        const qreal radius = (i % 4 == 1 || i % 4 == 2) ? r : inner;
        const QPointF point(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    // The hub circle is a second subpath; under the path's default odd-even fill it becomes a hole
    // through the gear.
    path.addEllipse(QPointF(cx, cy), r * 0.32, r * 0.32);
    return path;
}

// The small die in the corner of a plant that is drawn at random.
void Die(Sketch& s)
{
    // The die sits in the bottom-right corner, from 44 to 61 on the grid, with three pips along
    // its diagonal.
    s.Rect(44, 44, 17, 17, kWhite, 3);
    for (const QPointF dot : { QPointF(48.5, 48.5), QPointF(52.5, 52.5), QPointF(56.5, 56.5) }) {
        QPainterPath pip;
        pip.addEllipse(dot, 1.9, 1.9);
        s.Flat(pip, kInk);
    }
}

void Wheel(Sketch& s, qreal cx, qreal cy, qreal r)
{
    s.Ellipse(cx, cy, r, r, kDarkMetal);
    s.Ellipse(cx, cy, r * 0.45, r * 0.45, kMetal);
}

// Three low stones along the bottom edge, at the left, the right and near the middle.
void Rubble(Sketch& s, const QColor& colour)
{
    s.Poly({ { 6, 60 }, { 9, 54 }, { 15, 55 }, { 17, 60 } }, colour);
    s.Poly({ { 44, 60 }, { 47, 55 }, { 53, 54 }, { 57, 60 } }, colour);
    s.Poly({ { 22, 61 }, { 25, 57 }, { 30, 58 }, { 31, 61 } }, colour);
}

// A flat oval pad with a lighter inner oval; the ground of the start and goal areas.
void GroundPad(Sketch& s, const QColor& colour)
{
    s.Ellipse(32, 48, 28, 12, colour);
    s.Ellipse(32, 48, 18, 7.5, colour.lighter(135));
}

// A shield bubble drawn with the painter directly, so its fill can be translucent (alpha 70) and
// its rim a fixed 2.4-unit blue line instead of the ink outline; a short white glint sits at its
// upper left. Drawn after an object, it lets the object show through.
void Bubble(Sketch& s, qreal cx, qreal cy, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    s.p.setBrush(QColor(120, 220, 255, 70));
    s.p.setPen(QPen(QColor(40, 170, 230), 2.4));
    s.p.drawPath(path);
    s.Line({ { cx - rx * 0.55, cy - ry * 0.55 }, { cx - rx * 0.2, cy - ry * 0.82 } }, kWhite, 2.4);
}

// Three puffs rising up and to the right from (x, y), each smaller and lighter than the one below,
// with no outline.
void Smoke(Sketch& s, qreal x, qreal y)
{
    const QColor smoke(92, 88, 84);
    s.Ellipse(x, y, 6, 5, smoke, false);
    s.Ellipse(x + 5, y - 7, 5, 4.5, smoke.lighter(120), false);
    s.Ellipse(x + 1, y - 13, 4, 3.5, smoke.lighter(140), false);
}

// A crack is a thin ink line, 1.8 units wide, through the given points.
void Crack(Sketch& s, std::initializer_list<QPointF> points)
{
    s.Line(points, kInk, 1.8);
}

// Sand over the lower part of a half-buried wreck.
void SandMound(Sketch& s)
{
    // The mound fills the bottom of the grid up to a curved top edge between about y 40 and 46;
    // drawn after a wreck, it hides the wreck's lower part. Two darker strokes give it texture.
    QPainterPath sand;
    sand.moveTo(0, 64);
    sand.lineTo(0, 46);
    sand.cubicTo(16, 38, 44, 42, 64, 40);
    sand.lineTo(64, 64);
    sand.closeSubpath();
    s.Shape(sand, kSand);
    s.Line({ { 10, 52 }, { 18, 51 } }, kSand.darker(130), 1.6);
    s.Line({ { 36, 56 }, { 48, 55 } }, kSand.darker(130), 1.6);
}

// Items ---------------------------------------------------------------------

QPainterPath Lump()
{
    // The shared outline of an ore lump, spanning 8 to 56 across and 14 to 56 down.
    return Sketch::Polygon(
        { { 8, 46 }, { 12, 26 }, { 26, 14 }, { 42, 16 }, { 56, 30 }, { 56, 46 }, { 42, 56 }, { 20, 56 } });
}

void Ore(Sketch& s, const QColor& rock, const QColor& fleck)
{
    s.Shape(Lump(), rock);
    // Two darker lines mark the facets. The flecks are given as boxes and drawn as ellipses with
    // each box's centre and half its width and height.
    s.Line({ { 12, 27 }, { 26, 30 }, { 42, 17 } }, rock.darker(140), 1.6);
    s.Line({ { 26, 30 }, { 30, 54 } }, rock.darker(140), 1.6);
    for (const QRectF& f : { QRectF(18, 34, 9, 7), QRectF(34, 26, 10, 8), QRectF(38, 40, 10, 8), QRectF(22, 44, 6, 5) })
        s.Ellipse(f.center().x(), f.center().y(), f.width() / 2, f.height() / 2, fleck);
}

// A terminal cap whose lower part the body covers, a body 32 by 46 from y 13 to 59, and a metal
// band across the body's top; the symbol drawn afterwards lands on the body below the band.
void Battery(Sketch& s, const QColor& body)
{
    s.Rect(26, 7, 12, 8, kMetal, 2);
    s.Rect(16, 13, 32, 46, body, 5);
    s.Rect(16, 13, 32, 8, kMetal, 3);
}

// A key lying flat: the shaft to the right with two teeth hanging under it, then the round bow at
// the left, drawn after the shaft so it covers the shaft's end, carrying its letter in white.
void Key(Sketch& s, const QColor& colour, char letter)
{
    s.Rect(34, 28, 27, 8, colour, 2);
    s.Rect(46, 34, 5, 11, colour, 1);
    s.Rect(54, 34, 5, 8, colour, 1);
    s.Ellipse(20, 32, 17, 17, colour);
    Letter(s, letter, QRectF(13, 23, 14, 18), kWhite, 3.6);
}

// The ground spot of a key: a darker and a lighter oval, a short post, and the key's letter in the
// key's own colour above the post.
void KeyMarker(Sketch& s, const QColor& colour, char letter)
{
    s.Ellipse(32, 48, 29, 13, colour.darker(115));
    s.Ellipse(32, 48, 19, 8, colour.lighter(140));
    s.Bar({ { 32, 46 }, { 32, 30 } }, kSteel, 3);
    Letter(s, letter, QRectF(21, 4, 22, 26), colour, 5.5);
}

void Flag(Sketch& s, const QColor& colour)
{
    s.Ellipse(16, 58, 10, 3.5, kSteel);
    QPainterPath cloth;
    // The cloth waves along its top and bottom edges, each a cubic between x 17 and 56.
    cloth.moveTo(17, 8);
    cloth.cubicTo(28, 2, 38, 14, 56, 8);
    cloth.lineTo(56, 32);
    cloth.cubicTo(38, 38, 28, 26, 17, 32);
    cloth.closeSubpath();
    s.Shape(cloth, colour);
    // The pole is drawn last, so it covers the cloth's left edge.
    s.Bar({ { 16, 6 }, { 16, 58 } }, kMetal, 3.4);
}

// An oval ring in a darker shade of the given colour around a sand centre; the ground of the
// resource spots.
void Spot(Sketch& s, const QColor& ring)
{
    s.Ellipse(32, 50, 29, 11, ring.darker(110));
    s.Ellipse(32, 50, 20, 7, kSand);
}

// A spot on the ground with a small lump of its ore above it.
void OreSpot(Sketch& s, const QColor& ring, const QColor& rock, const QColor& fleck)
{
    // The ore is drawn at half size shifted by (16, 4): its lump, 8 to 56 across and 14 to 56
    // down, lands at 20 to 44 and 11 to 32, centred above the spot.
    Spot(s, ring);
    // Saving first lets restore undo the shift and the scale, so any later drawing on the sketch
    // is back on the plain grid.
    s.p.save();
    s.p.translate(16, 4);
    s.p.scale(0.5, 0.5);
    Ore(s, rock, fleck);
    s.p.restore();
}

// Items 13 to 25 are chosen by range: the offset from the range start picks the colour and, for
// keys and key spots, the letter, so 15 gives the green key with C. The other indexes have their
// own case, and any index outside them draws nothing.
void Items(Sketch& s, int index)
{
    // Keys A to D, their spots, and the five flags, in the palette's order.
    const QColor keys[] = { kBlue, kRed, kGreen, kYellow };
    const QColor flags[] = { kBlue, kRed, kGreen, kYellow, kPurple };
    if (index >= 13 && index <= 16) {
        Key(s, keys[index - 13], static_cast<char>('A' + index - 13));
        return;
    }
    if (index >= 17 && index <= 20) {
        KeyMarker(s, keys[index - 17], static_cast<char>('A' + index - 17));
        return;
    }
    if (index >= 21 && index <= 25) {
        Flag(s, flags[index - 21]);
        return;
    }
    switch (index) {
    case 1: // titanium ore
        Ore(s, kRock, QColor(206, 222, 244));
        break;
    case 2: // uranium ore
        Ore(s, QColor(86, 82, 76), QColor(156, 236, 60));
        break;
    case 3: { // titanium cube
        const QColor ti(208, 218, 234);
        // The cube is three faces of one colour: a lighter top and two sides darkened by different
        // amounts, so it reads as lit from one side.
        s.Poly({ { 32, 8 }, { 56, 20 }, { 32, 32 }, { 8, 20 } }, ti.lighter(110));
        s.Poly({ { 8, 20 }, { 32, 32 }, { 32, 58 }, { 8, 46 } }, ti.darker(115));
        s.Poly({ { 32, 32 }, { 56, 20 }, { 56, 46 }, { 32, 58 } }, ti.darker(140));
        break;
    }
    case 4: // power cell
        Battery(s, kGreen);
        // The bolt spans y 25 to 55, on the cell's body below its metal band.
        s.Shape(Bolt(32, 40, 30), kYellow);
        break;
    case 5: // nuclear power cell
        Battery(s, QColor(60, 60, 70));
        Trefoil(s, 32, 40, 13);
        break;
    case 6: { // orga matter
        // Four cubics through the top, right, bottom and left make the round blob, closing back at
        // (32, 8); darker spots without outline go on top.
        QPainterPath blob;
        blob.moveTo(32, 8);
        blob.cubicTo(46, 6, 58, 20, 54, 32);
        blob.cubicTo(60, 44, 46, 60, 32, 56);
        blob.cubicTo(18, 60, 4, 46, 10, 32);
        blob.cubicTo(6, 18, 20, 8, 32, 8);
        s.Shape(blob, QColor(132, 164, 58));
        for (const QPointF c : { QPointF(24, 24), QPointF(40, 30), QPointF(28, 42), QPointF(42, 46) })
            s.Ellipse(c.x(), c.y(), 4.5, 3.5, QColor(94, 122, 36), false);
        break;
    }
    case 7: // black box
        s.Poly({ { 14, 18 }, { 38, 10 }, { 56, 18 }, { 32, 26 } }, QColor(80, 80, 88));
        s.Poly({ { 14, 18 }, { 32, 26 }, { 32, 56 }, { 14, 48 } }, QColor(52, 52, 58));
        s.Poly({ { 32, 26 }, { 56, 18 }, { 56, 48 }, { 32, 56 } }, QColor(38, 38, 44));
        // An orange band runs across both side faces without outline, the right half darker to
        // match the darker face.
        s.Poly({ { 14, 30 }, { 32, 38 }, { 32, 44 }, { 14, 36 } }, kOrange, false);
        s.Poly({ { 32, 38 }, { 56, 30 }, { 56, 36 }, { 32, 44 } }, kOrange.darker(120), false);
        break;
    case 8: // TNT brick
        s.Rect(8, 22, 48, 34, kRed, 3);
        Letter(s, 'T', QRectF(12, 30, 11, 18), kWhite, 3);
        Letter(s, 'N', QRectF(26.5, 30, 11, 18), kWhite, 3);
        Letter(s, 'T', QRectF(41, 30, 11, 18), kWhite, 3);
        // The fuse leaves the top right of the brick and ends in a ten-point spark star.
        s.Line({ { 44, 22 }, { 46, 14 }, { 52, 10 } }, kInk, 2.2);
        s.Poly({ { 54, 3 }, { 56, 8 }, { 61, 8 }, { 57, 11 }, { 59, 16 }, { 54, 13 }, { 49, 16 }, { 51, 11 }, { 47, 8 },
                   { 52, 8 } },
            kYellow);
        break;
    case 9: { // way point
        // The pin's tip is at (32, 60). The cubics rise to the left and right ends of a circle of
        // diameter 40 centred at (32, 24), and arcTo from 180 with sweep -180 draws the top half
        // of that circle clockwise between them.
        QPainterPath pin;
        pin.moveTo(32, 60);
        pin.cubicTo(24, 44, 12, 36, 12, 24);
        pin.arcTo(QRectF(12, 4, 40, 40), 180, -180);
        pin.cubicTo(52, 36, 40, 44, 32, 60);
        s.Shape(pin, QColor(36, 160, 220));
        s.Ellipse(32, 24, 8, 8, kWhite);
        break;
    }
    case 10: // energy spot
        Spot(s, kYellow);
        s.Shape(Bolt(32, 24, 38), kYellow);
        break;
    case 11: // titanium spot
        OreSpot(s, QColor(190, 204, 226), kRock, QColor(206, 222, 244));
        break;
    case 12: // uranium spot
        OreSpot(s, QColor(150, 220, 60), QColor(86, 82, 76), QColor(156, 236, 60));
        break;
    case 26: { // mine
        s.Ellipse(32, 50, 26, 7, kDarkMetal);
        for (const auto& spike :
            { std::pair { QPointF(14, 36), QPointF(8, 30) }, std::pair { QPointF(22, 28), QPointF(18, 20) },
                std::pair { QPointF(42, 28), QPointF(46, 20) }, std::pair { QPointF(50, 36), QPointF(56, 30) } })
            s.Bar({ spike.first, spike.second }, kSteel, 3);
        QPainterPath dome;
        dome.moveTo(10, 50);
        // The arc's rectangle is centred at y 50, the dome's base, so the top half of the ellipse
        // rises from (10, 50) up to y 26 and comes down at (54, 50).
        dome.arcTo(QRectF(10, 26, 44, 48), 180, -180);
        dome.closeSubpath();
        s.Shape(dome, QColor(96, 104, 72));
        s.Ellipse(32, 30, 4.5, 4.5, kRed);
        break;
    }
    case 27: { // firework
        // Six sparks 60 degrees apart, turned by -0.3 radians, each a ray from radius 6 to 15
        // around (44, 16) in its own colour.
        const QColor spark[] = { kRed, kYellow, kBlue, kGreen, kPurple, kOrange };
        for (int i = 0; i < 6; ++i) {
            const qreal a = 2 * std::numbers::pi * i / 6 - 0.3;
            s.Line({ { 44 + 6 * std::cos(a), 16 + 6 * std::sin(a) }, { 44 + 15 * std::cos(a), 16 + 15 * std::sin(a) } },
                spark[i], 3.2);
        }
        // The stick first, then the body, its white band and the cone on top.
        s.Bar({ { 22, 40 }, { 20, 62 } }, QColor(164, 120, 70), 2.4);
        s.Rect(16, 22, 12, 22, kRed, 2);
        s.Rect(16, 29, 12, 4, kWhite);
        s.Poly({ { 14, 23 }, { 22, 10 }, { 30, 23 } }, kYellow);
        break;
    }
    case 28: // rocket back pack
        // The flames come first so the nozzles drawn later cover their tops; the yellow inner
        // flames sit over the orange ones.
        s.Poly({ { 20, 46 }, { 24, 46 }, { 26, 60 }, { 18, 60 } }, kOrange, false);
        s.Poly({ { 40, 46 }, { 44, 46 }, { 46, 60 }, { 38, 60 } }, kOrange, false);
        s.Poly({ { 21, 46 }, { 23, 46 }, { 24, 55 }, { 20, 55 } }, kYellow, false);
        s.Poly({ { 41, 46 }, { 43, 46 }, { 44, 55 }, { 40, 55 } }, kYellow, false);
        s.Rect(17, 38, 10, 9, kDarkMetal, 2);
        s.Rect(37, 38, 10, 9, kDarkMetal, 2);
        s.Rect(14, 6, 36, 36, QColor(70, 110, 170), 7);
        s.Rect(20, 12, 24, 12, QColor(70, 110, 170).lighter(130), 3);
        s.Bar({ { 24, 30 }, { 40, 30 } }, kMetal, 3);
        break;
    default:
        break;
    }
}

// Structures ----------------------------------------------------------------

// A block building with a flat roof.
void Building(Sketch& s, qreal x, qreal y, qreal w, qreal h, const QColor& wall)
{
    // The roof slab is darker than the wall, overhangs it by 2 units on each side and spans from 4
    // above the wall's top to 1 below it.
    s.Rect(x, y, w, h, wall, 1.5);
    s.Rect(x - 2, y - 4, w + 4, 5, wall.darker(135), 1.5);
}

// Each case paints back to front: whatever is drawn later covers what came before, so the order of
// the calls is the layering of the picture. An index without a case draws nothing.
void Structures(Sketch& s, int index)
{
    // The light wall colour shared by the buildings.
    const QColor wall(214, 204, 178);
    switch (index) {
    // Two yellow legs with ink diagonal braces under a yellow beam, then a trolley, its cable and
    // hook, and dark feet under the legs.
    case 1: // gantry crane
        s.Bar({ { 10, 14 }, { 10, 58 } }, kYellow, 5);
        s.Bar({ { 54, 14 }, { 54, 58 } }, kYellow, 5);
        s.Line({ { 10, 20 }, { 18, 14 } }, kInk, 1.6);
        s.Line({ { 54, 20 }, { 46, 14 } }, kInk, 1.6);
        s.Rect(4, 8, 56, 8, kYellow, 1.5);
        // x takes 10, 18, 26, 34, 42 and 50, giving six hatch strokes across the beam.
        for (qreal x = 10; x < 58; x += 8)
            s.Line({ { x, 9 }, { x + 5, 15 } }, kInk, 1.6);
        s.Rect(28, 15, 10, 6, kDarkMetal, 1);
        s.Line({ { 33, 21 }, { 33, 38 } }, kInk, 1.6);
        s.Line(Sketch::Open({ { 33, 38 }, { 33, 44 } }), kInk, 2.4);
        s.Line({ { 33, 44 }, { 29, 46 }, { 29, 42 } }, kInk, 2.4);
        s.Rect(4, 56, 12, 4, kDarkMetal);
        s.Rect(48, 56, 12, 4, kDarkMetal);
        break;
    case 2: { // space ship
        // The fins come before the hull, which overlaps their inner edges.
        s.Poly({ { 16, 50 }, { 6, 60 }, { 6, 48 }, { 18, 36 } }, kRed);
        s.Poly({ { 48, 50 }, { 58, 60 }, { 58, 48 }, { 46, 36 } }, kRed);
        QPainterPath hull;
        hull.moveTo(32, 2);
        hull.cubicTo(46, 14, 48, 34, 46, 56);
        hull.lineTo(18, 56);
        hull.cubicTo(16, 34, 18, 14, 32, 2);
        s.Shape(hull, kWhite);
        s.Ellipse(32, 24, 6, 6, kGlass);
        s.Poly({ { 22, 56 }, { 42, 56 }, { 38, 62 }, { 26, 62 } }, kDarkMetal);
        break;
    }
    case 3: // derrick
        // The legs are stroked ink 5 wide and then colour 3 wide, a fixed one-unit border rather
        // than Bar's, which follows the outline width.
        s.Line({ { 20, 58 }, { 31, 6 } }, kInk, 5);
        s.Line({ { 44, 58 }, { 33, 6 } }, kInk, 5);
        s.Line({ { 20, 58 }, { 31, 6 } }, QColor(200, 96, 44), 3);
        s.Line({ { 44, 58 }, { 33, 6 } }, QColor(200, 96, 44), 3);
        for (qreal y = 16; y < 56; y += 10) {
            // half follows the spread of the legs, from 1 at y 6, where they stand at 31 and 33,
            // to 12 at y 58, where they stand at 20 and 44; at y 16 it is 1 + 10 * 11 / 52, about
            // 3.1. Crossed braces start at y 16, 26, 36 and 46, each using the half-width at its
            // top.
            const qreal half = 1 + (y - 6) * 11 / 52;
            s.Line({ { 32 - half, y }, { 32 + half, y + 10 } }, QColor(200, 96, 44).darker(120), 1.8);
            s.Line({ { 32 + half, y }, { 32 - half, y + 10 } }, QColor(200, 96, 44).darker(120), 1.8);
        }
        s.Rect(27, 2, 10, 6, kDarkMetal, 1);
        s.Rect(10, 56, 44, 5, kDarkMetal, 1);
        break;
    case 4: // bot factory
        s.Rect(6, 28, 52, 30, wall, 1);
        // The roof is a saw-tooth polygon of three teeth over the wall.
        s.Poly({ { 6, 28 }, { 6, 16 }, { 22, 28 }, { 22, 16 }, { 38, 28 }, { 38, 16 }, { 58, 28 } },
            QColor(120, 132, 150));
        s.Rect(12, 40, 22, 18, kDarkMetal, 1);
        for (qreal y = 44; y < 58; y += 4)
            s.Line({ { 13, y }, { 33, y } }, kSteel, 1.2);
        // An eight-tooth orange gear of radius 8 on the right of the wall.
        s.Shape(Gear(47, 44, 8, 8), kOrange);
        break;
    case 5: // power station
        // The chimney comes first so the building covers its lower part.
        s.Rect(40, 8, 9, 26, kSteel, 1);
        Building(s, 8, 26, 48, 32, wall);
        s.Shape(Bolt(32, 42, 26), kYellow);
        break;
    case 6: // ore converter
        // A hopper with rock in its mouth above the building, then an arrow pointing right and a
        // cube in the colour of the titanium cube as the product.
        s.Poly({ { 8, 6 }, { 40, 6 }, { 30, 24 }, { 18, 24 } }, kMetal);
        s.Ellipse(24, 8, 8, 2.5, kRock);
        Building(s, 8, 26, 34, 32, wall);
        s.Rect(14, 36, 22, 14, kDarkMetal, 2);
        s.Line({ { 44, 42 }, { 52, 42 } }, kInk, 3);
        s.Poly({ { 50, 37 }, { 56, 42 }, { 50, 47 } }, kInk, false);
        s.Poly({ { 48, 48 }, { 58, 48 }, { 58, 58 }, { 48, 58 } }, QColor(208, 218, 234));
        break;
    case 7: { // repair center
        QPainterPath hangar;
        hangar.moveTo(4, 58);
        hangar.lineTo(4, 34);
        // The arc's rectangle is centred at y 34, so the arc starts exactly at (4, 34) and rounds
        // the roof up to y 10 before the right wall comes down.
        hangar.arcTo(QRectF(4, 10, 56, 48), 180, -180);
        hangar.lineTo(60, 58);
        hangar.closeSubpath();
        s.Shape(hangar, QColor(196, 208, 220));
        s.Rect(16, 36, 32, 22, kDarkMetal, 1);
        // The wrench is a white bar across the door with a round head and a dark hole.
        QPainterPath wrench;
        wrench.moveTo(22, 54);
        wrench.lineTo(40, 36);
        s.Bar(wrench, kWhite, 5);
        s.Ellipse(42, 34, 6, 6, kWhite);
        s.Ellipse(44, 32, 3, 3, kDarkMetal, false);
        break;
    }
    case 8: // defence tower
        s.Poly({ { 22, 58 }, { 26, 26 }, { 38, 26 }, { 42, 58 } }, kMetal);
        s.Line({ { 24, 40 }, { 40, 40 } }, kInk, 1.6);
        s.Bar({ { 36, 18 }, { 60, 14 } }, kDarkMetal, 4);
        s.Ellipse(32, 22, 12, 9, kSteel);
        s.Ellipse(28, 20, 3, 3, kRed);
        s.Rect(14, 56, 36, 5, kDarkMetal);
        break;
    case 9: { // research center
        s.Rect(6, 46, 52, 12, wall, 1);
        QPainterPath dome;
        dome.moveTo(10, 46);
        // The dome's arc rectangle is centred at y 46, the wall's top, so the top half of the
        // ellipse rises from (10, 46) up to y 14.
        dome.arcTo(QRectF(10, 14, 44, 64), 180, -180);
        dome.closeSubpath();
        s.Shape(dome, kGlass);
        // The three orbits of the atom sign are stroked with the painter directly, as outlines
        // only; each rotates 60 degrees further about (32, 32) inside its own save, so the
        // rotations do not add up.
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(kBlue.darker(130), 2));
        for (int i = 0; i < 3; ++i) {
            s.p.save();
            s.p.translate(32, 32);
            s.p.rotate(60.0 * i);
            s.p.drawEllipse(QPointF(0, 0), 11, 4);
            s.p.restore();
        }
        s.Ellipse(32, 32, 2.5, 2.5, kRed, false);
        break;
    }
    case 10: { // radar station
        Building(s, 14, 44, 36, 14, wall);
        s.Bar({ { 32, 44 }, { 32, 28 } }, kSteel, 3);
        // The dish is drawn in a frame moved to (30, 22) and turned -30 degrees, so its
        // coordinates are relative to the dish's centre until restore.
        s.p.save();
        s.p.translate(30, 22);
        s.p.rotate(-30);
        QPainterPath dish;
        dish.moveTo(-18, 0);
        // From 180 degrees with a positive sweep of 180 the arc runs through the bottom, so the
        // dish is the lower half of its ellipse, a bowl.
        dish.arcTo(QRectF(-18, -12, 36, 24), 180, 180);
        dish.closeSubpath();
        s.Shape(dish, kWhite);
        s.Bar({ { 0, 0 }, { 0, -12 } }, kSteel, 1.8);
        s.Ellipse(0, -13, 2.4, 2.4, kDarkMetal);
        s.p.restore();
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
        // drawArc takes angles in sixteenths of a degree: the two signal waves span 0 to 90 and 10
        // to 80 degrees.
        s.p.drawArc(QRectF(38, 0, 16, 16), 0, 90 * 16);
        s.p.drawArc(QRectF(34, -6, 28, 28), 10 * 16, 70 * 16);
        break;
    }
    case 11: // power cell factory
        Building(s, 6, 22, 52, 36, wall);
        s.Rect(42, 8, 8, 14, kSteel, 1);
        s.Rect(28, 30, 8, 4, kMetal, 1);
        // A green cell with a bolt in front of the building shows its product.
        s.Rect(22, 33, 20, 22, kGreen, 3);
        s.Shape(Bolt(32, 44, 16), kYellow);
        break;
    case 12: { // auto lab
        Building(s, 6, 30, 52, 28, wall);
        // The flask's neck runs from y 6 to 20 and then widens to a base at y 48; the purple
        // liquid is a flat trapezoid in its lower part, with two bubbles.
        QPainterPath flask;
        flask.moveTo(28, 6);
        flask.lineTo(36, 6);
        flask.lineTo(36, 20);
        flask.lineTo(48, 48);
        flask.lineTo(16, 48);
        flask.lineTo(28, 20);
        flask.closeSubpath();
        s.Shape(flask, kGlass);
        s.Flat(Sketch::Polygon({ { 22, 34 }, { 42, 34 }, { 47, 46.5 }, { 17, 46.5 } }), kPurple);
        s.Ellipse(30, 40, 2, 2, kWhite, false);
        s.Ellipse(36, 42, 1.5, 1.5, kWhite, false);
        break;
    }
    case 13: { // nuclear power station
        // The cooling tower narrows from a wide base at y 58 to its top at y 12; two white puffs
        // float above it.
        QPainterPath tower;
        tower.moveTo(10, 58);
        tower.cubicTo(20, 40, 20, 24, 16, 12);
        tower.lineTo(48, 12);
        tower.cubicTo(44, 24, 44, 40, 54, 58);
        tower.closeSubpath();
        s.Shape(tower, QColor(214, 210, 200));
        s.Ellipse(28, 8, 8, 5, kWhite, false);
        s.Ellipse(38, 5, 7, 4.5, kWhite, false);
        Trefoil(s, 32, 40, 10);
        break;
    }
    case 14: // start area
        GroundPad(s, kGreen);
        // An upward arrow over the green pad.
        s.Poly(
            { { 32, 4 }, { 48, 22 }, { 38, 22 }, { 38, 44 }, { 26, 44 }, { 26, 22 }, { 16, 22 } }, kGreen.lighter(120));
        break;
    case 15: { // goal area
        GroundPad(s, kRed);
        s.Bar({ { 24, 6 }, { 24, 48 } }, kMetal, 3);
        const QRectF cloth(25, 6, 28, 20);
        s.Rect(cloth.x(), cloth.y(), cloth.width(), cloth.height(), kWhite);
        // The checks are 7 by 5 cells over the 28 by 20 cloth; cells where row + col is even are
        // inked, 8 of the 16.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0)
                    s.Flat(Sketch::Polygon({ { 25 + col * 7.0, 6 + row * 5.0 }, { 32 + col * 7.0, 6 + row * 5.0 },
                               { 32 + col * 7.0, 11 + row * 5.0 }, { 25 + col * 7.0, 11 + row * 5.0 } }),
                        kInk);
        break;
    }
    case 16: // information exchange post
        s.Rect(22, 56, 20, 5, kDarkMetal);
        s.Bar({ { 32, 56 }, { 32, 30 } }, kSteel, 4);
        s.Rect(14, 8, 36, 26, kBlue, 4);
        // The white dot and bar form an information sign on the blue board.
        s.Ellipse(32, 14, 3, 3, kWhite, false);
        s.Line({ { 32, 20 }, { 32, 29 } }, kWhite, 5);
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(kOrange, 2.2, Qt::SolidLine, Qt::RoundCap));
        // Two orange arcs beside the board, in sixteenths of a degree: -60 to 60 on the right and
        // 120 to 240 on the left.
        s.p.drawArc(QRectF(50, 10, 10, 16), -60 * 16, 120 * 16);
        s.p.drawArc(QRectF(4, 10, 10, 16), 120 * 16, 120 * 16);
        break;
    case 17: // power captor
        s.Rect(18, 54, 28, 6, kDarkMetal, 1);
        s.Bar({ { 32, 54 }, { 32, 24 } }, kSteel, 4);
        s.Ellipse(32, 24, 26, 6, kMetal);
        s.Ellipse(32, 23, 16, 3, kMetal.lighter(120), false);
        s.Shape(Bolt(24, 10, 20), kYellow);
        s.Shape(Bolt(42, 10, 16), kYellow);
        break;
    case 18: // target stand
        // The legs are stroked ink 4.6 and then wood 3, leaving a fixed border of 0.8 on each
        // side.
        s.Line({ { 22, 42 }, { 12, 62 } }, kInk, 4.6);
        s.Line({ { 42, 42 }, { 52, 62 } }, kInk, 4.6);
        s.Line({ { 22, 42 }, { 12, 62 } }, QColor(164, 120, 70), 3);
        s.Line({ { 42, 42 }, { 52, 62 } }, QColor(164, 120, 70), 3);
        // Four concentric discs, alternating white and red, make the target face.
        s.Ellipse(32, 26, 24, 24, kWhite);
        s.Ellipse(32, 26, 17, 17, kRed);
        s.Ellipse(32, 26, 10, 10, kWhite);
        s.Ellipse(32, 26, 4.5, 4.5, kRed);
        break;
    case 19: // flying target
        // Three short ink strokes at the left act as speed lines.
        for (qreal y : { 22.0, 32.0, 42.0 })
            s.Line({ { 4, y }, { 14, y } }, kInk, 2);
        s.Ellipse(38, 32, 22, 22, kOrange);
        s.Ellipse(38, 32, 13, 13, QColor(200, 200, 210));
        s.Ellipse(38, 32, 11, 11, kWhite);
        s.Ellipse(38, 32, 4, 4, kOrange);
        break;
    case 20: { // vault
        s.Rect(4, 6, 56, 54, QColor(150, 156, 166), 2);
        s.Ellipse(32, 33, 24, 24, QColor(196, 200, 210));
        s.Ellipse(32, 33, 18, 18, kSteel);
        // Three bars through the centre at 0, 60 and 120 degrees, each 28 long, form the handle
        // wheel; the hinges come last at the left edge.
        for (int i = 0; i < 3; ++i) {
            const qreal a = std::numbers::pi * i / 3;
            s.Bar(
                { { 32 - 14 * std::cos(a), 33 - 14 * std::sin(a) }, { 32 + 14 * std::cos(a), 33 + 14 * std::sin(a) } },
                kMetal, 3);
        }
        s.Ellipse(32, 33, 5, 5, kYellow);
        s.Rect(2, 16, 6, 8, kDarkMetal, 1);
        s.Rect(2, 42, 6, 8, kDarkMetal, 1);
        break;
    }
    case 21: // mission control
        Building(s, 4, 22, 56, 36, wall);
        s.Rect(10, 28, 44, 20, QColor(20, 40, 60), 2);
        // A green line graph on the dark screen.
        s.Line({ { 13, 42 }, { 20, 36 }, { 27, 40 }, { 35, 31 }, { 42, 37 }, { 51, 33 } }, QColor(90, 240, 110), 2);
        s.Bar({ { 50, 18 }, { 50, 10 } }, kSteel, 2);
        s.Ellipse(50, 9, 7, 3, kWhite);
        s.Rect(16, 50, 10, 6, kSteel);
        s.Rect(38, 50, 10, 6, kSteel);
        break;
    case 22: // lunar lander
        // Legs first, then foot pads at x 6, 22, 42 and 58, then the octagonal lower stage and the
        // cabin over the legs' tops.
        s.Bar({ { 16, 40 }, { 6, 58 } }, kMetal, 2.6);
        s.Bar({ { 48, 40 }, { 58, 58 } }, kMetal, 2.6);
        s.Bar({ { 26, 44 }, { 22, 58 } }, kMetal, 2.6);
        s.Bar({ { 38, 44 }, { 42, 58 } }, kMetal, 2.6);
        for (const qreal x : { 6.0, 22.0, 42.0, 58.0 })
            s.Ellipse(x, 59, 4, 1.8, kMetal);
        s.Poly({ { 12, 32 }, { 18, 26 }, { 46, 26 }, { 52, 32 }, { 52, 42 }, { 46, 48 }, { 18, 48 }, { 12, 42 } },
            QColor(226, 178, 52));
        s.Poly({ { 18, 26 }, { 20, 10 }, { 30, 6 }, { 44, 8 }, { 46, 26 } }, QColor(200, 200, 208));
        s.Poly({ { 24, 14 }, { 30, 12 }, { 30, 20 }, { 24, 20 } }, QColor(30, 34, 46));
        s.Bar({ { 42, 8 }, { 48, 2 } }, kMetal, 1.6);
        break;
    case 23: // lunar rover
        s.Bar({ { 44, 30 }, { 44, 14 } }, kSteel, 2);
        s.Ellipse(44, 12, 10, 3, kWhite);
        s.Rect(6, 34, 52, 8, QColor(214, 200, 160), 1.5);
        s.Rect(16, 24, 10, 10, kSteel, 1.5);
        s.Rect(30, 24, 8, 10, kSteel, 1.5);
        Wheel(s, 14, 46, 9);
        Wheel(s, 50, 46, 9);
        break;
    case 24: { // american flag
        s.Bar({ { 8, 4 }, { 8, 62 } }, kMetal, 3.4);
        const QRectF cloth(10, 8, 48, 32);
        s.Rect(cloth.x(), cloth.y(), cloth.width(), cloth.height(), kWhite);
        // i takes 0, 2, 4 and 6, so four red stripes of height 32 / 7, about 4.57, alternate with
        // the white ground to make seven; the blue field covers the top four stripe heights at the
        // left.
        for (int i = 0; i < 7; i += 2) {
            const qreal y = 8 + i * 32.0 / 7;
            s.Flat(Sketch::Polygon({ { 10, y }, { 58, y }, { 58, y + 32.0 / 7 }, { 10, y + 32.0 / 7 } }), kRed);
        }
        s.Flat(Sketch::Polygon({ { 10, 8 }, { 30, 8 }, { 30, 8 + 4 * 32.0 / 7 }, { 10, 8 + 4 * 32.0 / 7 } }),
            QColor(36, 50, 130));
        for (const QPointF star :
            { QPointF(15, 12), QPointF(25, 12), QPointF(20, 17), QPointF(15, 22), QPointF(25, 22) })
            s.Ellipse(star.x(), star.y(), 1.6, 1.6, kWhite, false);
        // The stripes are flat fills painted over the cloth's own outline, so the outline is
        // stroked again around the cloth at the end.
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(kInk, s.Edge()));
        s.p.drawRect(cloth);
        break;
    }
    case 25: // command module
        s.Poly({ { 26, 6 }, { 38, 6 }, { 56, 50 }, { 8, 50 } }, QColor(214, 218, 226));
        s.Rect(4, 50, 56, 8, QColor(140, 90, 50), 3);
        s.Poly({ { 28, 24 }, { 36, 24 }, { 38, 32 }, { 26, 32 } }, QColor(30, 34, 46));
        s.Line({ { 20, 40 }, { 44, 40 } }, kSteel, 1.6);
        break;
    case 26: { // antenna
        // Legs stroked ink 3.6 and then metal 2 give a fixed border, before the dish and mast go
        // over their top.
        s.Line({ { 32, 34 }, { 16, 60 } }, kInk, 3.6);
        s.Line({ { 32, 34 }, { 48, 60 } }, kInk, 3.6);
        s.Line({ { 32, 34 }, { 32, 62 } }, kInk, 3.6);
        s.Line({ { 32, 34 }, { 16, 60 } }, kMetal, 2);
        s.Line({ { 32, 34 }, { 48, 60 } }, kMetal, 2);
        s.Line({ { 32, 34 }, { 32, 62 } }, kMetal, 2);
        // The dish is a cubic sagging from (8, 10) to (56, 10), closed by the straight line
        // between them; three ribs run over it from its centre.
        QPainterPath umbrella;
        umbrella.moveTo(8, 10);
        umbrella.cubicTo(16, 28, 48, 28, 56, 10);
        umbrella.closeSubpath();
        s.Shape(umbrella, QColor(226, 178, 52));
        for (const qreal x : { 20.0, 32.0, 44.0 })
            s.Line({ { 32, 24 }, { x, 12 } }, QColor(160, 120, 30), 1.2);
        s.Bar({ { 32, 24 }, { 32, 34 } }, kSteel, 2.4);
        s.Bar({ { 32, 22 }, { 32, 4 } }, kSteel, 1.6);
        break;
    }
    case 27: // home
        // The chimney comes after the roof, so it stands in front of it.
        s.Rect(12, 30, 40, 28, QColor(236, 220, 180), 1);
        s.Poly({ { 4, 32 }, { 32, 8 }, { 60, 32 } }, kRed);
        s.Rect(40, 10, 7, 12, QColor(160, 90, 60));
        s.Rect(18, 40, 12, 18, QColor(140, 90, 50), 1);
        s.Rect(36, 38, 11, 10, kGlass, 1);
        break;
    case 28: // short barrier
    case 29: { // long barrier
        // Both barriers share one drawing; the long one starts further left and is wider: x 16 and
        // width 32 for index 28, x 4 and width 56 for index 29.
        const bool longer = index == 29;
        const qreal x = longer ? 4 : 16;
        const qreal w = longer ? 56 : 32;
        s.Rect(x + 2, 50, 6, 10, kDarkMetal);
        s.Rect(x + w - 8, 50, 6, 10, kDarkMetal);
        s.Rect(x, 28, w, 22, kYellow, 2);
        s.p.save();
        // The stripes are clipped to the panel, so parallelograms that start left of it show only
        // where they cross it; sx starts 22 to the left, so the first stripe's upper end enters
        // the panel. The short barrier gets sx -6, 6, 18, 30 and 42, five stripes; the long one
        // gets seven.
        s.p.setClipRect(QRectF(x, 28, w, 22));
        for (qreal sx = x - 22; sx < x + w; sx += 12)
            s.Flat(Sketch::Polygon({ { sx, 50 }, { sx + 6, 50 }, { sx + 28, 28 }, { sx + 22, 28 } }), kInk);
        // Restoring removes the clip; the panel's outline, painted over by the stripes, is then
        // stroked again.
        s.p.restore();
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(kInk, s.Edge()));
        s.p.drawRoundedRect(QRectF(x, 28, w, 22), 2, 2);
        break;
    }
    default:
        break;
    }
}

// Bots ----------------------------------------------------------------------

enum class Chassis { Wheeled, Tracked, Winged, Legged };
// Tool::None gives a bare body, for the bots that draw their own extras over it.
enum class Tool { None, Grabber, Shooter, OrgaShooter, Sniffer };

void Tracks(Sketch& s, const QColor& tread)
{
    // A capsule-shaped tread (corner radius 8 on a height of 16) with four metal road wheels on
    // its centre line.
    s.Rect(6, 42, 52, 16, tread, 8);
    for (const qreal x : { 14.0, 25.0, 39.0, 50.0 })
        s.Ellipse(x, 50, 4.6, 4.6, kMetal);
}

// The top of the body of a bot of that chassis.
qreal BodyTop(Chassis chassis)
{
    // The body's top is 20 for winged, 22 for legged and 26 for every other chassis; tools are
    // placed from this top, so the same tool fits each chassis.
    return chassis == Chassis::Winged ? 20 : chassis == Chassis::Legged ? 22 : 26;
}

// Draws only the running gear under the body: two wheels, the tracks, two jet nozzles with pale
// flames and a rear wing, or four jointed legs.
void BotChassis(Sketch& s, Chassis chassis, const QColor& body)
{
    switch (chassis) {
    case Chassis::Wheeled:
        Wheel(s, 19, 49, 10);
        Wheel(s, 45, 49, 10);
        break;
    case Chassis::Tracked:
        Tracks(s, kDarkMetal);
        break;
    case Chassis::Winged:
        // The flames come before the nozzles, which cover their tops.
        s.Poly({ { 20, 42 }, { 24, 42 }, { 26, 58 }, { 18, 58 } }, QColor(120, 200, 255), false);
        s.Poly({ { 40, 42 }, { 44, 42 }, { 46, 58 }, { 38, 58 } }, QColor(120, 200, 255), false);
        s.Poly({ { 17, 36 }, { 27, 36 }, { 25, 44 }, { 19, 44 } }, kDarkMetal);
        s.Poly({ { 37, 36 }, { 47, 36 }, { 45, 44 }, { 39, 44 } }, kDarkMetal);
        s.Poly({ { 8, 26 }, { 30, 30 }, { 30, 36 }, { 4, 34 } }, body.darker(125));
        break;
    case Chassis::Legged:
        // Each leg runs hip, knee, foot; the outer pair splay wide and the inner pair stand under
        // the body.
        for (const auto& leg : { std::array<QPointF, 3> { { { 20, 36 }, { 9, 38 }, { 5, 59 } } },
                 std::array<QPointF, 3> { { { 28, 38 }, { 21, 46 }, { 19, 60 } } },
                 std::array<QPointF, 3> { { { 36, 38 }, { 43, 46 }, { 45, 60 } } },
                 std::array<QPointF, 3> { { { 44, 36 }, { 55, 38 }, { 59, 59 } } } })
            s.Bar({ leg[0], leg[1], leg[2] }, kSteel, 3.2);
        break;
    }
}

void BotBody(Sketch& s, qreal top, const QColor& body)
{
    // The body is 40 by 17 from top, with a dark window at its right and a darker panel line
    // across it.
    s.Rect(12, top, 40, 17, body, 5);
    s.Rect(41, top + 4, 8, 6, QColor(30, 40, 60), 2);
    s.Line({ { 16, top + 12 }, { 36, top + 12 } }, body.darker(140), 1.4);
}

// Every tool is placed relative to top, the body's upper edge, and mostly drawn above it; the body
// drawn afterwards covers the tool's base.
void BotTool(Sketch& s, Tool tool, qreal top)
{
    switch (tool) {
    case Tool::None:
        break;
    case Tool::Grabber:
        // An arm rising from the body to an elbow at (28, top - 12) and forward to a two-fingered
        // claw reaching x 58.
        s.Bar({ { 22, top }, { 28, top - 12 }, { 44, top - 14 } }, kMetal, 4);
        s.Bar({ { 44, top - 14 }, { 51, top - 19 }, { 58, top - 16 } }, kSteel, 3);
        s.Bar({ { 44, top - 14 }, { 51, top - 9 }, { 58, top - 11 } }, kSteel, 3);
        s.Ellipse(28, top - 12, 3, 3, kDarkMetal);
        break;
    case Tool::Shooter:
        s.Bar({ { 34, top - 7 }, { 61, top - 9 } }, kDarkMetal, 4);
        s.Rect(18, top - 12, 20, 12, kSteel, 4);
        break;
    case Tool::OrgaShooter:
        s.Bar({ { 32, top - 7 }, { 50, top - 8 } }, QColor(60, 110, 40), 6.5);
        s.Rect(16, top - 13, 20, 13, kSteel, 4);
        s.Ellipse(55, top - 8, 6, 6, QColor(120, 230, 60));
        break;
    case Tool::Sniffer:
        s.Bar({ { 40, top + 2 }, { 56, top - 8 } }, kSteel, 3);
        // The probe drops to y 50 whatever the top is and ends in a point at y 61, near the
        // ground.
        s.Bar({ { 56, top - 10 }, { 56, 50 } }, kMetal, 4);
        s.Poly({ { 52, 50 }, { 60, 50 }, { 56, 61 } }, kSteel);
        s.Bar({ { 18, top }, { 16, top - 14 } }, kSteel, 1.6);
        s.Ellipse(16, top - 15, 3, 3, kRed);
        break;
    }
}

void Bot(Sketch& s, Chassis chassis, Tool tool, const QColor& body)
{
    const qreal top = BodyTop(chassis);
    // Chassis, then tool, then body: the body covers where both join it.
    BotChassis(s, chassis, body);
    BotTool(s, tool, top);
    BotBody(s, top, body);
}

// A bot on tracks with a tall hopper and the round arrows of recycling.
void RecyclerBot(Sketch& s, const QColor& body, const QColor& arrows, const QColor& tread)
{
    // Tracks first; the hopper is drawn before the body, which covers its bottom.
    Tracks(s, tread);
    s.Poly({ { 14, 14 }, { 42, 14 }, { 38, 24 }, { 18, 24 } }, body.darker(120));
    s.Rect(10, 22, 44, 22, body, 4);
    s.p.setBrush(Qt::NoBrush);
    // The two recycling arcs are stroked with flat caps, 150 degrees each on opposite sides of one
    // circle, with a flat arrowhead at one end of each.
    s.p.setPen(QPen(arrows, 3.2, Qt::SolidLine, Qt::FlatCap));
    s.p.drawArc(QRectF(22, 25, 16, 16), 30 * 16, 150 * 16);
    s.p.drawArc(QRectF(22, 25, 16, 16), 210 * 16, 150 * 16);
    s.Flat(Sketch::Polygon({ { 34, 26 }, { 41, 29 }, { 35, 33 } }), arrows);
    s.Flat(Sketch::Polygon({ { 26, 40 }, { 19, 37 }, { 25, 33 } }), arrows);
}

void Person(Sketch& s, const QColor& suit, const QColor& visor, bool backpack)
{
    // The backpack comes first so the torso covers part of it.
    if (backpack)
        s.Rect(14, 22, 10, 20, kMetal, 2);
    s.Bar({ { 26, 44 }, { 24, 60 } }, suit, 6);
    s.Bar({ { 38, 44 }, { 40, 60 } }, suit, 6);
    s.Bar({ { 22, 28 }, { 14, 42 } }, suit, 5);
    s.Bar({ { 42, 28 }, { 50, 40 } }, suit, 5);
    // Legs and arms go under the torso, then the helmet with its visor set to the right.
    s.Rect(20, 22, 24, 24, suit, 6);
    s.Ellipse(32, 13, 11, 11, kWhite);
    s.Ellipse(35, 13, 7, 5, visor);
}

void Bots(Sketch& s, int index)
{
    const QColor tools[] = { kYellow, kRed, QColor(92, 168, 60), QColor(60, 130, 214) };
    const Tool kinds[] = { Tool::Grabber, Tool::Shooter, Tool::OrgaShooter, Tool::Sniffer };
    const Chassis chassis[] = { Chassis::Wheeled, Chassis::Tracked, Chassis::Winged, Chassis::Legged };
    // Indexes 1 to 16 are the four tools on each of the four chassis: (index - 1) / 4 picks the
    // tool and its colour, (index - 1) % 4 the chassis. Index 7 gives tool 1, the red shooter, on
    // chassis 2, winged.
    if (index >= 1 && index <= 16) {
        const int tool = (index - 1) / 4;
        Bot(s, chassis[(index - 1) % 4], kinds[tool], tools[tool]);
        return;
    }
    switch (index) {
    case 17: // practice bot
        Bot(s, Chassis::Wheeled, Tool::None, kWhite);
        // A green stripe and a short antenna with a green light mark the practice bot.
        s.Rect(12, 34, 40, 4, kGreen);
        s.Bar({ { 22, 26 }, { 20, 14 } }, kSteel, 1.6);
        s.Ellipse(20, 13, 3, 3, kGreen);
        break;
    case 18: { // thumper
        const QColor body(196, 112, 48);
        // Tracks, then a column topped by a dark head, then the wide body with its window and two
        // side struts.
        Tracks(s, kDarkMetal);
        s.Rect(28, 6, 8, 14, kSteel, 1);
        s.Rect(20, 2, 24, 7, kDarkMetal, 2);
        s.Rect(8, 20, 48, 22, body, 5);
        s.Rect(43, 24, 8, 6, QColor(30, 40, 60), 2);
        s.Bar({ { 4, 30 }, { 10, 36 } }, kInk, 1.8);
        s.Bar({ { 60, 30 }, { 54, 36 } }, kInk, 1.8);
        break;
    }
    case 19: { // phazer shooter
        Bot(s, Chassis::Tracked, Tool::None, kPurple);
        s.Rect(20, 14, 18, 12, kSteel, 4);
        s.Poly({ { 36, 14 }, { 48, 10 }, { 48, 28 }, { 36, 24 } }, kDarkMetal);
        s.p.setBrush(Qt::NoBrush);
        // Three violet arcs in front of the emitter, each 6 units further right.
        for (int i = 0; i < 3; ++i) {
            s.p.setPen(QPen(QColor(210, 120, 255), 2.4, Qt::SolidLine, Qt::RoundCap));
            s.p.drawArc(QRectF(40 + i * 6, 8 + i * 0.0, 10, 20), -60 * 16, 120 * 16);
        }
        break;
    }
    case 20: // recycler
        RecyclerBot(s, QColor(150, 160, 90), kGreen.lighter(130), kDarkMetal);
        break;
    case 21: // shielder
        Bot(s, Chassis::Tracked, Tool::None, QColor(60, 170, 190));
        s.Bar({ { 32, 26 }, { 32, 16 } }, kSteel, 3);
        s.Ellipse(32, 14, 4, 4, QColor(120, 220, 255));
        // The bubble goes over the whole bot, which shows through its translucent fill.
        Bubble(s, 32, 36, 30, 26);
        break;
    case 22: { // subber
        // Three small glass-coloured circles above the tower, then the tower, the wide oval hull,
        // a dark fin at its left and three portholes.
        for (const QPointF c : { QPointF(48, 10), QPointF(54, 4), QPointF(44, 4) })
            s.Ellipse(c.x(), c.y(), 2.5, 2.5, kGlass);
        s.Rect(26, 18, 14, 12, kYellow, 3);
        s.Ellipse(32, 36, 26, 11, kYellow);
        s.Poly({ { 2, 28 }, { 8, 32 }, { 8, 40 }, { 2, 44 } }, kDarkMetal);
        for (const qreal x : { 26.0, 36.0, 46.0 })
            s.Ellipse(x, 35, 3, 3, kGlass);
        break;
    }
    case 23: // target bot
        s.Bar({ { 32, 14 }, { 32, 6 } }, kSteel, 2.4);
        s.Rect(12, 4, 40, 4, kDarkMetal, 2);
        s.Poly({ { 6, 34 }, { 18, 30 }, { 18, 38 } }, kSteel);
        s.Poly({ { 58, 34 }, { 46, 30 }, { 46, 38 } }, kSteel);
        s.Ellipse(32, 34, 20, 20, kWhite);
        s.Ellipse(32, 34, 14, 14, kRed);
        s.Ellipse(32, 34, 8, 8, kWhite);
        s.Ellipse(32, 34, 3.5, 3.5, kRed);
        break;
    case 24: { // technician
        Person(s, kOrange, QColor(40, 50, 70), false);
        QPainterPath wrench;
        wrench.moveTo(50, 40);
        wrench.lineTo(58, 26);
        s.Bar(wrench, kMetal, 3.6);
        s.Ellipse(59, 24, 4, 4, kMetal);
        break;
    }
    case 25: // me
        Person(s, kWhite, QColor(226, 170, 40), true);
        s.Rect(26, 28, 12, 7, kBlue, 1);
        break;
    default:
        break;
    }
}

// Aliens --------------------------------------------------------------------

void Aliens(Sketch& s, int index)
{
    // Creatures with legs draw them first, so the body segments cover the legs' roots.
    switch (index) {
    case 1: { // queen mother
        for (const auto& leg : { std::array<QPointF, 3> { { { 26, 44 }, { 18, 50 }, { 14, 60 } } },
                 std::array<QPointF, 3> { { { 34, 44 }, { 34, 52 }, { 30, 61 } } },
                 std::array<QPointF, 3> { { { 42, 42 }, { 50, 50 }, { 52, 60 } } } })
            s.Bar({ leg[0], leg[1], leg[2] }, kAlien.darker(140), 3);
        s.Ellipse(20, 36, 18, 14, kAlien);
        // Dark lines across the abdomen mark its segments.
        for (const qreal x : { 12.0, 20.0, 28.0 })
            s.Line({ { x, 24 }, { x - 2, 48 } }, kAlien.darker(140), 1.6);
        s.Ellipse(40, 34, 9, 8, kAlien.lighter(110));
        s.Ellipse(52, 28, 8, 8, kAlien.lighter(120));
        s.Ellipse(55, 26, 2, 2, QColor(250, 230, 60), false);
        s.Bar({ { 56, 34 }, { 62, 40 } }, kInk, 1.4);
        // A spiked crown above the head.
        s.Poly({ { 44, 20 }, { 45, 10 }, { 49, 16 }, { 52, 8 }, { 55, 16 }, { 59, 10 }, { 60, 20 } }, kYellow);
        break;
    }
    case 2: { // egg
        s.Ellipse(32, 56, 24, 5, QColor(120, 96, 70));
        // The egg's outline is three cubics: down the right side, across the bottom and up the
        // left; darker spots follow.
        QPainterPath egg;
        egg.moveTo(32, 6);
        egg.cubicTo(50, 6, 54, 40, 50, 48);
        egg.cubicTo(46, 58, 18, 58, 14, 48);
        egg.cubicTo(10, 40, 14, 6, 32, 6);
        s.Shape(egg, QColor(214, 206, 150));
        for (const QPointF c : { QPointF(26, 20), QPointF(38, 28), QPointF(24, 38), QPointF(40, 44), QPointF(32, 14) })
            s.Ellipse(c.x(), c.y(), 3.2, 2.6, QColor(150, 120, 80), false);
        break;
    }
    case 3: { // ant
        const QColor ant(170, 60, 40);
        // Five jointed legs, then the three body segments from left to right, two antennae and an
        // eye.
        for (const auto& leg : { std::array<QPointF, 3> { { { 26, 38 }, { 16, 30 }, { 8, 34 } } },
                 std::array<QPointF, 3> { { { 28, 40 }, { 22, 50 }, { 14, 56 } } },
                 std::array<QPointF, 3> { { { 32, 40 }, { 34, 52 }, { 30, 60 } } },
                 std::array<QPointF, 3> { { { 34, 38 }, { 42, 46 }, { 44, 58 } } },
                 std::array<QPointF, 3> { { { 30, 38 }, { 40, 30 }, { 46, 34 } } } })
            s.Bar({ leg[0], leg[1], leg[2] }, ant.darker(150), 2.4);
        s.Ellipse(16, 40, 13, 10, ant);
        s.Ellipse(32, 38, 7, 6, ant.lighter(110));
        s.Ellipse(46, 32, 8, 7, ant.lighter(120));
        s.Line({ { 48, 26 }, { 50, 14 }, { 56, 8 } }, kInk, 1.8);
        s.Line({ { 52, 28 }, { 58, 18 }, { 62, 16 } }, kInk, 1.8);
        s.Ellipse(50, 30, 1.8, 1.8, kYellow, false);
        break;
    }
    case 4: { // spider
        const QColor spider(70, 46, 80);
        // Four pairs of legs mirrored about x 32: leg i starts at y 28 + 6i, and its knee and foot
        // sit 4i lower relative to that and 2i further inward, so the rear legs hang lower. For i
        // 0 the left leg runs (28, 28), (16, 16), (4, 40).
        for (qreal i = 0; i < 4; ++i) {
            const qreal y = 28 + i * 6;
            s.Bar(
                { { 28, y }, { 16 - i * 2, y - 12 + i * 4 }, { 4 + i * 2, y + 12 + i * 4 } }, spider.darker(130), 2.6);
            s.Bar(
                { { 36, y }, { 48 + i * 2, y - 12 + i * 4 }, { 60 - i * 2, y + 12 + i * 4 } }, spider.darker(130), 2.6);
        }
        s.Ellipse(32, 42, 13, 12, spider);
        s.Ellipse(32, 26, 8, 7, spider.lighter(120));
        for (const qreal x : { 28.5, 35.5 })
            s.Ellipse(x, 25, 2.2, 2.2, kRed, false);
        break;
    }
    case 5: { // wasp
        // The wings are drawn directly with a translucent pale brush (alpha 170) and the ink
        // outline, so the body drawn afterwards overlaps them.
        s.p.setPen(QPen(kInk, s.Edge()));
        s.p.setBrush(QColor(220, 240, 255, 170));
        s.p.drawEllipse(QPointF(24, 16), 10, 14);
        s.p.drawEllipse(QPointF(36, 14), 8, 12);
        s.Bar({ { 24, 40 }, { 20, 52 } }, kInk, 1.6);
        s.Bar({ { 32, 40 }, { 34, 52 } }, kInk, 1.6);
        QPainterPath abdomen;
        abdomen.addEllipse(QPointF(18, 36), 15, 9);
        s.Shape(abdomen, kYellow);
        s.p.save();
        // The stripes are clipped to the abdomen path, so rectangles taller than it become bands
        // following its outline; restore removes the clip.
        s.p.setClipPath(abdomen);
        for (const qreal x : { 8.0, 16.0, 24.0 })
            s.Flat(Sketch::Polygon({ { x, 24 }, { x + 4, 24 }, { x + 4, 48 }, { x, 48 } }), kInk);
        s.p.restore();
        s.Poly({ { 3, 36 }, { -1, 36 }, { 4, 34 } }, kInk);
        s.Ellipse(40, 34, 8, 6, kYellow.darker(115));
        s.Ellipse(52, 32, 7, 7, kInk);
        s.Ellipse(54, 30, 2.2, 2.2, kRed, false);
        break;
    }
    case 6: { // worm
        s.Ellipse(22, 56, 18, 5, QColor(70, 50, 36));
        const QColor worm(206, 120, 120);
        const QPointF body[] = { { 20, 54 }, { 18, 44 }, { 20, 34 }, { 26, 25 }, { 34, 19 }, { 44, 17 }, { 52, 20 } };
        for (size_t i = 0; i < std::size(body); ++i) {
            // Seven segments from the ground up to the head, shrinking from radius 7.5 to 5.1 in
            // steps of 0.4; each later segment is drawn over the one before.
            const qreal r = 7.5 - 0.4 * static_cast<qreal>(i);
            s.Ellipse(body[i].x(), body[i].y(), r, r, worm);
        }
        s.Ellipse(55, 22, 2, 2, kInk, false);
        break;
    }
    case 7: { // alien nest
        QPainterPath mound;
        mound.moveTo(2, 60);
        mound.cubicTo(8, 30, 20, 12, 32, 12);
        mound.cubicTo(44, 12, 56, 30, 62, 60);
        mound.closeSubpath();
        s.Shape(mound, QColor(140, 110, 80));
        // Three dark holes, given as boxes and drawn as ellipses, with a pale egg in the right
        // one; a small spur tops the mound.
        for (const QRectF hole : { QRectF(26, 20, 12, 8), QRectF(12, 40, 11, 8), QRectF(40, 38, 12, 9) })
            s.Ellipse(hole.center().x(), hole.center().y(), hole.width() / 2, hole.height() / 2, QColor(40, 24, 20));
        s.Ellipse(46, 42, 3.2, 3.8, QColor(214, 206, 150), false);
        s.Poly({ { 30, 12 }, { 28, 2 }, { 34, 12 } }, QColor(140, 110, 80));
        break;
    }
    default:
        break;
    }
}

// Wrecks and ruins ----------------------------------------------------------

// A bot lying broken: tilted, rusted, cracked and smoking.
void WreckedBot(Sketch& s, Chassis chassis, bool sunken)
{
    // The wreck is tilted -12 degrees about (32, 44): move the pivot to the origin, rotate, move
    // back.
    s.p.save();
    s.p.translate(32, 44);
    s.p.rotate(-12);
    s.p.translate(-32, -44);
    const qreal top = BodyTop(chassis);
    // A wheeled wreck keeps one wheel and has the other squashed flat; any other chassis gets
    // darker tracks.
    if (chassis == Chassis::Wheeled) {
        Wheel(s, 45, 49, 10);
        s.Ellipse(19, 52, 9, 5, kDarkMetal);
    } else {
        Tracks(s, QColor(60, 52, 48));
    }
    // A bent arm stub, then the rusted body and a crack across it, all in the tilted frame.
    s.Bar({ { 24, top }, { 32, top - 10 }, { 38, top - 6 } }, kRust.darker(120), 3.6);
    BotBody(s, top, kRust);
    Crack(s, { { 20, top + 1 }, { 24, top + 7 }, { 21, top + 11 }, { 26, top + 16 } });
    // Restoring before the sand keeps the mound level while the wreck stays tilted.
    s.p.restore();
    if (sunken)
        SandMound(s);
    // The smoke starts lower on a sunken wreck, at y 26 instead of 18.
    Smoke(s, 12, sunken ? 26 : 18);
}

void WreckedRecycler(Sketch& s, bool sunken)
{
    // The recycler tilts the other way, 10 degrees about the same pivot, and smokes from the
    // right.
    s.p.save();
    s.p.translate(32, 44);
    s.p.rotate(10);
    s.p.translate(-32, -44);
    RecyclerBot(s, kRust, kRust.darker(150), QColor(60, 52, 48));
    Crack(s, { { 44, 23 }, { 40, 30 }, { 46, 35 }, { 42, 42 } });
    s.p.restore();
    if (sunken)
        SandMound(s);
    Smoke(s, 50, sunken ? 26 : 14);
}

void WreckRuin(Sketch& s, int index)
{
    const QColor stone = kStone;
    switch (index) {
    case 1:
        WreckedBot(s, Chassis::Wheeled, false);
        break;
    case 2:
        WreckedBot(s, Chassis::Wheeled, true);
        break;
    case 3:
        WreckedBot(s, Chassis::Tracked, false);
        break;
    case 4:
        WreckedBot(s, Chassis::Tracked, true);
        break;
    case 5:
        WreckedRecycler(s, false);
        break;
    case 6:
        WreckedRecycler(s, true);
        break;
    case 7: // base camp
        // Two broken wall pieces with dark openings, a crack, and rubble at the foot.
        s.Poly({ { 4, 58 }, { 4, 20 }, { 12, 24 }, { 18, 14 }, { 26, 26 }, { 30, 22 }, { 30, 58 } }, stone);
        s.Poly(
            { { 34, 58 }, { 34, 30 }, { 42, 34 }, { 48, 24 }, { 54, 32 }, { 60, 28 }, { 60, 58 } }, stone.darker(110));
        s.Rect(10, 34, 8, 10, QColor(60, 52, 44), 1);
        s.Rect(42, 42, 8, 10, QColor(60, 52, 44), 1);
        Crack(s, { { 22, 30 }, { 26, 38 }, { 23, 46 } });
        Rubble(s, stone);
        break;
    case 8: { // head camp
        QPainterPath dome;
        dome.moveTo(6, 56);
        dome.arcTo(QRectF(6, 14, 52, 84), 180, -180);
        dome.closeSubpath();
        // A jagged polygon over the top right is cut out of the dome with subtracted, leaving a
        // broken shell; the dome's arc rectangle is centred at y 56, its base.
        QPainterPath bite =
            Sketch::Polygon({ { 30, 10 }, { 36, 22 }, { 44, 20 }, { 48, 30 }, { 60, 30 }, { 60, 0 }, { 30, 0 } });
        s.Shape(dome.subtracted(bite), stone);
        s.Ellipse(26, 42, 7, 9, QColor(60, 52, 44));
        Crack(s, { { 16, 30 }, { 20, 36 }, { 17, 44 } });
        Rubble(s, stone);
        break;
    }
    case 9: // bot factory ruin
        s.Poly({ { 6, 58 }, { 6, 20 }, { 18, 30 }, { 18, 22 }, { 26, 30 }, { 30, 26 }, { 36, 36 }, { 44, 30 },
                   { 58, 40 }, { 58, 58 } },
            stone);
        s.Rect(14, 42, 20, 16, QColor(60, 52, 44), 1);
        Crack(s, { { 42, 36 }, { 46, 44 }, { 42, 52 } });
        Rubble(s, stone);
        break;
    case 10: // converter base
        // A low stone base with a broken stump on top and a darker strip under it.
        s.Poly({ { 4, 58 }, { 12, 40 }, { 52, 40 }, { 60, 58 } }, stone);
        s.Poly({ { 20, 40 }, { 22, 26 }, { 28, 30 }, { 32, 22 }, { 40, 28 }, { 42, 40 } }, stone.darker(115));
        Crack(s, { { 30, 44 }, { 34, 50 }, { 30, 56 } });
        s.Rect(10, 58, 44, 3, stone.darker(130));
        break;
    case 11: // converter door
        s.Poly(
            { { 8, 58 }, { 8, 14 }, { 20, 8 }, { 24, 14 }, { 30, 6 }, { 40, 12 }, { 44, 8 }, { 56, 14 }, { 56, 58 } },
            stone);
        s.Poly({ { 18, 58 }, { 18, 26 }, { 46, 26 }, { 46, 58 } }, QColor(60, 52, 44));
        // A rusted door panel fallen against the dark opening.
        s.Poly({ { 30, 58 }, { 44, 44 }, { 48, 50 }, { 36, 61 } }, kRust);
        Crack(s, { { 12, 20 }, { 15, 28 }, { 11, 36 } });
        break;
    case 12: { // radar base
        s.Poly({ { 12, 58 }, { 16, 40 }, { 48, 40 }, { 52, 58 } }, stone);
        s.Bar({ { 32, 40 }, { 30, 30 } }, kRust, 3);
        QPainterPath dish;
        // The broken dish lies on the base, a cubic closed by a straight edge.
        dish.moveTo(30, 50);
        dish.cubicTo(40, 30, 56, 34, 62, 46);
        dish.closeSubpath();
        s.Shape(dish, kRust.lighter(120));
        Crack(s, { { 22, 44 }, { 26, 50 }, { 22, 56 } });
        Rubble(s, stone);
        break;
    }
    case 13: // support
        s.Rect(18, 54, 28, 6, stone.darker(115), 1);
        s.Poly({ { 22, 54 }, { 22, 14 }, { 28, 8 }, { 32, 16 }, { 36, 10 }, { 42, 16 }, { 42, 54 } }, stone);
        for (const qreal x : { 28.0, 36.0 })
            s.Line({ { x, 20 }, { x, 52 } }, stone.darker(140), 1.4);
        s.Poly({ { 46, 58 }, { 52, 44 }, { 60, 46 }, { 56, 60 } }, stone);
        Crack(s, { { 26, 30 }, { 30, 36 }, { 27, 42 } });
        break;
    default:
        break;
    }
}

// Plants --------------------------------------------------------------------

void Leaf(Sketch& s, QPointF base, qreal angle, qreal length, qreal width, const QColor& colour)
{
    // The leaf is drawn in a frame moved to its base and turned by angle, so at angle 0 it points
    // straight up from (0, 0) to (0, -length).
    s.p.save();
    s.p.translate(base);
    s.p.rotate(angle);
    QPainterPath leaf;
    // Two mirrored cubics bulge to width on either side; a darker midrib runs up 85 % of the
    // length.
    leaf.moveTo(0, 0);
    leaf.cubicTo(width, -length * 0.3, width, -length * 0.7, 0, -length);
    leaf.cubicTo(-width, -length * 0.7, -width, -length * 0.3, 0, 0);
    s.Shape(leaf, colour);
    s.Line({ { 0, -2 }, { 0, -length * 0.85 } }, colour.darker(140), 1.2);
    s.p.restore();
}

void Fern(Sketch& s, qreal scale)
{
    s.p.save();
    // The fronds fan about the base at (30, 58), scaled by scale, so Fern(0.7) is a smaller copy
    // of Fern(1.05).
    s.p.translate(30, 58);
    s.p.scale(scale, scale);
    // Five fronds at -58, -30, 0, 30 and 58 degrees, each rotated inside its own save so the
    // angles do not add up.
    for (const qreal angle : { -58.0, -30.0, 0.0, 30.0, 58.0 }) {
        s.p.save();
        s.p.rotate(angle);
        s.Line({ { 0, 0 }, { 0, -44 } }, QColor(40, 110, 40), 2.6);
        for (int i = 1; i < 8; ++i) {
            // Leaflet pair i sits at y -5i - 2, is 10 - 1.1i long and slants up by 4: from y -7
            // and 8.9 for i 1 to y -37 and 2.3 for i 7.
            const qreal y = -5.0 * i - 2;
            const qreal l = 10 - i * 1.1;
            s.Line({ { 0, y }, { -l, y - 4 } }, kLeaf, 2.6);
            s.Line({ { 0, y }, { l, y - 4 } }, kLeaf, 2.6);
        }
        s.p.restore();
    }
    s.p.restore();
}

// A cactus of two or three upright stems.
void Cactus(Sketch& s, int stems)
{
    const QColor cactus(70, 150, 80);
    s.Ellipse(30, 58, 20, 4, QColor(150, 110, 70));
    // The left arm always, the right arm only for three stems; the main stem comes after both,
    // over the arms' joints.
    s.Bar({ { 30, 44 }, { 14, 40 }, { 14, 18 } }, cactus, 9);
    if (stems >= 3)
        s.Bar({ { 30, 38 }, { 46, 34 }, { 46, 14 } }, cactus, 9);
    s.Bar({ { 30, 58 }, { 30, 8 } }, cactus, 11);
    for (const qreal y : { 14.0, 24.0, 34.0, 46.0 })
        s.Line({ { 28, y }, { 26, y - 2 } }, kWhite, 1.2);
    s.Ellipse(30, 6, 3.5, 3.5, QColor(240, 110, 160));
}

void Mushroom(Sketch& s, const QColor& cap, const QColor& spots, bool corrosive)
{
    s.Rect(25, 30, 14, 28, QColor(236, 226, 200), 4);
    QPainterPath top;
    top.moveTo(4, 34);
    top.cubicTo(4, 8, 60, 8, 60, 34);
    top.closeSubpath();
    s.Shape(top, cap);
    for (const QPointF c : { QPointF(18, 24), QPointF(32, 18), QPointF(46, 25), QPointF(30, 29) })
        s.Ellipse(c.x(), c.y(), 4, 3, spots, false);
    // A corrosive cap also has three drops below its rim.
    if (corrosive)
        for (const QPointF d : { QPointF(10, 40), QPointF(52, 42), QPointF(46, 52) })
            s.Ellipse(d.x(), d.y(), 2.4, 3.4, cap.lighter(110));
}

void Stalk(Sketch& s, qreal x, qreal top, qreal width, qreal bulb)
{
    const QColor stalk(150, 120, 190);
    // The stalk rises from the ground at y 60 to its bulb, an ellipse centred 0.6 of the bulb size
    // below top, with a small white highlight at its upper left.
    s.Bar({ { x, 60 }, { x, top + bulb } }, stalk, width);
    s.Ellipse(x, top + bulb * 0.6, bulb * 0.8, bulb, stalk.lighter(125));
    s.Ellipse(x - bulb * 0.25, top + bulb * 0.3, bulb * 0.2, bulb * 0.25, kWhite, false);
}

QPainterPath Crystal(QPointF base, qreal height, qreal width, qreal lean)
{
    // Five points: the two base corners, the shoulders at height - width * 0.6 and the tip at full
    // height, shoulders and tip shifted sideways by lean.
    return Sketch::Polygon({ { base.x() - width / 2, base.y() },
        { base.x() - width / 2 + lean, base.y() - height + width * 0.6 }, { base.x() + lean, base.y() - height },
        { base.x() + width / 2 + lean, base.y() - height + width * 0.6 }, { base.x() + width / 2, base.y() } });
}

void Crystals(Sketch& s, int count)
{
    const QColor quartz(150, 220, 240);
    // Each prism is its x, height, width and lean; the first is the large centre one.
    struct Prism {
        qreal x, h, w, lean;
    };
    static constexpr Prism kCluster[] = {
        { 32, 42, 16, 0 },
        { 21, 30, 11, -5 },
        { 43, 32, 11, 5 },
        { 14, 20, 8, -4 },
        { 50, 22, 8, 4 },
    };
    // More and larger crystals for each size up.
    const qreal scale = 0.8 + 0.07 * count;
    // The shadow grows with the count, 8 + 6 * count wide, and is drawn before the scale is set,
    // so it is not scaled.
    s.Ellipse(32, 58, 8 + 6 * count, 4, QColor(120, 110, 120));
    // The cluster is scaled about its base point (32, 58) by 0.8 + 0.07 * count: 0.87 for one
    // prism, 1.15 for five.
    s.p.save();
    s.p.translate(32, 58);
    s.p.scale(scale, scale);
    s.p.translate(-32, -58);
    // Only the first count prisms are drawn, from the last to the first, so the centre prism, the
    // only one not darkened, ends on top.
    for (int i = count - 1; i >= 0; --i) {
        const Prism& prism = kCluster[i];
        const QPainterPath shape = Crystal({ prism.x, 58 }, prism.h, prism.w, prism.lean);
        s.Shape(shape, i == 0 ? quartz : quartz.darker(112));
        s.Line({ { prism.x, 56 }, { prism.x + prism.lean, 60 - prism.h } }, kWhite, 1.4);
    }
    s.p.restore();
}

void Plants(Sketch& s, int index)
{
    switch (index) {
    case 1: // standard plant
        for (const auto& [angle, length] : { std::pair { -70.0, 30.0 }, std::pair { -35.0, 38.0 },
                 std::pair { 0.0, 42.0 }, std::pair { 35.0, 38.0 }, std::pair { 70.0, 30.0 } })
            Leaf(s, { 30, 58 }, angle, length, 9, kLeaf);
        Die(s);
        break;
    case 2: // clover
        s.Bar({ { 30, 60 }, { 30, 32 } }, QColor(40, 110, 40), 3);
        for (const qreal angle : { -90.0, 30.0, 150.0 }) {
            const qreal a = angle * std::numbers::pi / 180;
            const QPointF c(30 + 12 * std::cos(a), 26 + 12 * std::sin(a));
            s.Ellipse(c.x(), c.y(), 11, 11, kLeaf.lighter(110));
            s.Ellipse(c.x(), c.y(), 4, 4, kLeaf.lighter(140), false);
        }
        Die(s);
        break;
    case 3:
        Cactus(s, 3);
        break;
    case 4:
        Cactus(s, 2);
        break;
    case 5: { // succulent
        const QColor succulent(100, 170, 140);
        for (const qreal angle : { -80.0, -50.0, 50.0, 80.0 })
            Leaf(s, { 30, 56 }, angle, 28, 6, succulent.darker(115));
        for (const qreal angle : { -24.0, 24.0, 0.0 })
            Leaf(s, { 30, 56 }, angle, 40, 7, succulent);
        Die(s);
        break;
    }
    case 6:
        Fern(s, 1.05);
        Die(s);
        break;
    case 7:
        Fern(s, 0.7);
        Die(s);
        break;
    case 8: // tree
        s.Poly({ { 26, 60 }, { 28, 34 }, { 34, 34 }, { 36, 60 } }, QColor(130, 84, 46));
        s.Ellipse(20, 28, 14, 12, kLeaf.darker(110));
        s.Ellipse(42, 28, 14, 12, kLeaf.darker(110));
        s.Ellipse(31, 18, 17, 15, kLeaf);
        Die(s);
        break;
    case 9:
        Mushroom(s, QColor(206, 150, 90), QColor(250, 240, 220), false);
        break;
    case 10:
        Mushroom(s, QColor(130, 210, 60), QColor(160, 70, 200), true);
        break;
    case 11: // small mega stalks
        Stalk(s, 16, 30, 3.2, 6);
        Stalk(s, 30, 14, 3.6, 7);
        Stalk(s, 42, 26, 3.2, 6);
        Die(s);
        break;
    case 12: // large mega stalk
        Stalk(s, 22, 26, 5, 8);
        Stalk(s, 36, 4, 7, 11);
        Die(s);
        break;
    case 13: // shielded mega stalk
        Stalk(s, 32, 10, 6, 10);
        Bubble(s, 32, 36, 27, 27);
        break;
    case 14:
    case 15:
    case 16:
    case 17:
        // Indexes 14 to 16 give clusters of 1 to 3 prisms; 17 gives all five.
        Crystals(s, index == 17 ? 5 : index - 13);
        break;
    default:
        break;
    }
}

// Tools ---------------------------------------------------------------------

void Marker(Sketch& s, qreal x, qreal y, qreal r)
{
    s.Ellipse(x, y, r, r, kBlue.lighter(120));
}

void Tools(Sketch& s, int index)
{
    switch (index) {
    case 1: // one object
        Marker(s, 26, 34, 12);
        // A marker with a white arrow pointer to its right.
        s.Poly({ { 40, 30 }, { 40, 60 }, { 46, 53 }, { 51, 62 }, { 55, 60 }, { 50, 51 }, { 59, 50 } }, kWhite);
        break;
    case 2: // a row
        for (const qreal x : { 10.0, 24.0, 40.0, 54.0 })
            Marker(s, x, 32, 6);
        break;
    case 3: // a grid
        for (const qreal x : { 14.0, 32.0, 50.0 })
            for (const qreal y : { 14.0, 32.0, 50.0 })
                Marker(s, x, y, 6);
        break;
    case 4: // scattered
        // Six scattered markers, with the die of random placement.
        for (const QPointF c :
            { QPointF(12, 12), QPointF(34, 8), QPointF(22, 30), QPointF(50, 26), QPointF(10, 50), QPointF(32, 46) })
            Marker(s, c.x(), c.y(), 5.5);
        Die(s);
        break;
    default:
        break;
    }
}

// Below this coverage a pixel of an outline's edge counts as background, so the
// picture keeps a clean edge on any toolbar colour.
constexpr int kMinimumCoverage = 56;

// Flattens the transparent drawing onto the palette mask grey, giving an opaque RGB888 image in
// which the mask colour marks background.
QImage OnMaskGrey(const QImage& art)
{
    const QColor mask = ToQColor(kPaletteMaskColor);
    QImage picture(art.size(), QImage::Format_RGB888);
    for (int y = 0; y < art.height(); ++y) {
        // The source is premultiplied ARGB32, so each scan line is an array of QRgb whose colour
        // channels are already multiplied by alpha.
        const auto* in = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        // The output line holds three bytes per pixel: red, green, blue.
        uint8_t* out = picture.scanLine(y);
        for (int x = 0; x < art.width(); ++x, out += 3) {
            const QRgb pixel = in[x];
            const int alpha = qAlpha(pixel);
            // Pixels below kMinimumCoverage become exactly the mask colour, dropping the faint
            // antialiased fringe; untouched pixels, with alpha 0, land here too.
            if (alpha < kMinimumCoverage) {
                out[0] = static_cast<uint8_t>(mask.red());
                out[1] = static_cast<uint8_t>(mask.green());
                out[2] = static_cast<uint8_t>(mask.blue());
                continue;
            }
            // Premultiplied colour over the grey.
            const int rest = 255 - alpha;
            // Source-over with premultiplied colour: colour + mask * (255 - alpha) / 255, rounded
            // by the + 127. At alpha 255 the mask adds nothing; at alpha 128 about half of each
            // mask channel is added.
            int red = qRed(pixel) + (mask.red() * rest + 127) / 255;
            int green = qGreen(pixel) + (mask.green() * rest + 127) / 255;
            int blue = qBlue(pixel) + (mask.blue() * rest + 127) / 255;
            // A covered pixel that came out exactly the mask colour would read as background, so
            // its blue is moved one step off it.
            if (red == mask.red() && green == mask.green() && blue == mask.blue())
                ++blue;
            // The clamp keeps each channel within a byte, since rounding or the step above can
            // reach 256.
            out[0] = static_cast<uint8_t>(std::min(red, 255));
            out[1] = static_cast<uint8_t>(std::min(green, 255));
            out[2] = static_cast<uint8_t>(std::min(blue, 255));
        }
    }
    return picture;
}

QImage DrawPicture(PaletteKind kind, int16_t index, int size)
{
    // A transparent premultiplied canvas: every pixel a drawing leaves untouched keeps alpha 0 and
    // becomes mask grey later.
    QImage art(size, size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished painting before the image is
        // read.
        QPainter painter(&art);
        // The Sketch turns on antialiasing and the 64-unit scale on this painter.
        Sketch sketch(painter, size);
        switch (kind) {
        case PaletteKind::Items:
            Items(sketch, index);
            break;
        case PaletteKind::Structures:
            Structures(sketch, index);
            break;
        case PaletteKind::Bots:
            Bots(sketch, index);
            break;
        case PaletteKind::Aliens:
            Aliens(sketch, index);
            break;
        case PaletteKind::WreckRuin:
            WreckRuin(sketch, index);
            break;
        case PaletteKind::Plants:
            Plants(sketch, index);
            break;
        case PaletteKind::Tools:
            Tools(sketch, index);
            break;
        }
    }
    return OnMaskGrey(art);
}

} // namespace

QImage PalettePicture(PaletteKind kind, int16_t index, int size)
{
    // Every main window draws the same pictures; the program draws them once.
    static std::map<std::tuple<PaletteKind, int16_t, int>, QImage> drawn;
    // The key holds all three arguments, so each size of the same picture is drawn and kept
    // separately.
    const auto key = std::make_tuple(kind, index, size);
    // A hit returns the stored picture without drawing.
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    // On a miss the picture is drawn, stored under the key and the stored one returned; entries
    // are never removed.
    return drawn[key] = DrawPicture(kind, index, size);
}

} // namespace scrivala
