#pragma once

#include <QWidget>

#include <cstdint>

namespace scrivala {

// A shape laid over another control: the outline of a rectangle or of the circle
// inscribed in its square. It never takes mouse input, so the control under it
// keeps receiving it. Position and size are in the parent's pixels and may be
// fractional; the outline is drawn at the nearest whole pixels.
class ShapeControl : public QWidget {
    Q_OBJECT

public:
    enum Kind : int16_t { Rectangle = 0, Circle = 3 };
    enum BorderStyles : int16_t { Solid = 1, Dot = 3 };

    explicit ShapeControl(QWidget* parent, Kind kind = Rectangle);

    Kind Shape() const { return kind_; }
    void Shape(Kind kind);

    // 0x00BBGGRR.
    uint32_t BorderColor() const { return borderColor_; }
    void BorderColor(uint32_t color);

    // Solid (the default) or Dot.
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);

    float Left() const { return left_; }
    void Left(float value);
    float Top() const { return top_; }
    void Top(float value);
    float Width() const { return width_; }
    void Width(float value);
    float Height() const { return height_; }
    void Height(float value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    Kind kind_;
    uint32_t borderColor_ = 0;
    int16_t borderStyle_ = Solid;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
};

} // namespace scrivala
