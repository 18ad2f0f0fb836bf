#pragma once

#include <QWidget>

#include <cstdint>

namespace scrivala {

// A straight line laid over another control, from (X1, Y1) to (X2, Y2) in the
// parent's pixels; like a shape it never takes mouse input.
class LineControl : public QWidget {
    Q_OBJECT

public:
    explicit LineControl(QWidget* parent);

    uint32_t BorderColor() const { return borderColor_; }
    void BorderColor(uint32_t color);

    float X1() const { return x1_; }
    void X1(float value);
    float Y1() const { return y1_; }
    void Y1(float value);
    float X2() const { return x2_; }
    void X2(float value);
    float Y2() const { return y2_; }
    void Y2(float value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    uint32_t borderColor_ = 0;
    float x1_ = 0;
    float y1_ = 0;
    float x2_ = 0;
    float y2_ = 0;
};

} // namespace scrivala
