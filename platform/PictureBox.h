#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace scrivala {

// A picture box that keeps its own picture, as large as the box: pixels are set
// and read one at a time in colours 0x00BBGGRR, and the box shows the picture
// the next time it paints. Where the box grows, the new area takes the back colour.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    uint32_t BackColor() const;
    void BackColor(uint32_t colour);

    void PSet(int x, int y, uint32_t colour);
    // The colour of a pixel, or -1 for a point outside the picture.
    int32_t Point(int x, int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A box that is not shown yet gets no resize events: the picture follows
    // the box's size whenever it is drawn on or painted.
    void fitPicture();

    uint32_t backColor_ = 0x00FFFFFF;
    QImage picture_;
};

} // namespace scrivala
