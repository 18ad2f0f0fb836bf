#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace scrivala {

class PictureBox;
class ShapeControl;

// The mini map, "Mini Map": the whole height map at one pixel per cell, a guide
// box over the part the map window shows, and the zoom as text and as a slider.
// The map window's drawing keeps the guide box, the text and the slider up to
// date, also while the window is hidden. One instance, reached through
// Forms::MiniMap(); it starts hidden.
class frmMiniMap : public QWidget {
    Q_OBJECT

public:
    explicit frmMiniMap(QWidget* parent = nullptr);
    ~frmMiniMap() override;

    PictureBox* picMiniMap = nullptr;
    // In cells, which are the pixels of picMiniMap.
    ShapeControl* shpGuide = nullptr;
    QSlider* sdrZoom = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtZoom = nullptr;
};

} // namespace scrivala
