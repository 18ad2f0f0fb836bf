#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace scrivala {

// A picture box: shows a 24-bit picture at its top-left corner over its back
// colour, optionally inside a one-pixel border, and reports mouse and key input
// in its own pixel scale. The picture's pixel memory may be written in place
// (PictureBits); it stays where it is until the picture is replaced.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The picture, held with three bytes per pixel in the order blue, green, red
    // (QImage::Format_BGR888), rows from the top line down. Setting a picture
    // converts it; a null image removes the picture.
    const QImage& Picture() const { return picture_; }
    void Picture(const QImage& picture);

    // The writable pixel memory of the picture (nullptr without one); valid until
    // the picture is replaced.
    uint8_t* PictureBits();

    // What the box shows, at its present inner size: the back colour with the
    // picture laid over it from the top-left corner.
    QImage Image() const;

    // Colours are 0x00BBGGRR.
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color);

    // On: the box takes the size of every picture it is given (with its border),
    // before it reports the change. A box without a picture keeps its size.
    bool AutoSize() const { return autoSize_; }
    void AutoSize(bool on);

    // 0: no border; 1: a fixed single border one pixel wide.
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);

    // The inner size in pixels (the box less its border).
    int ScaleWidth() const;
    int ScaleHeight() const;

    // The colour of the picture's pixel (x, y), -1 for a point outside the picture.
    int32_t Point(int x, int y) const;

    // Sets one pixel of the picture. The picture first grows to the box's inner
    // size where it is smaller, the new area in the back colour; a point outside
    // the box is ignored.
    void PSet(int x, int y, uint32_t color);

    // Paints the box now.
    void Refresh();

signals:
    // The picture was replaced.
    void Change();
    void Click();
    // KeyAscii is the character code of the key; a handler may change it.
    void KeyPress(int16_t& KeyAscii);
    // Button: on press and release the button that changed (1 left, 2 right, 4 middle),
    // on a move the sum of the buttons held. Shift: 1 Shift + 2 Ctrl + 4 Alt held.
    // X, Y: the pointer in the box's pixel scale.
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int border() const { return borderStyle_ == 1 ? 1 : 0; }
    void FitPicture();

    QImage picture_;
    uint32_t backColor_ = 0xFFFFFF;
    int16_t borderStyle_ = 0;
    bool autoSize_ = false;
    bool pressedLeft_ = false;
};

} // namespace scrivala
