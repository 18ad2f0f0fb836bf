#pragma once

#include <QWidget>

#include <cstdint>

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
// date, also while the window is hidden; Load Map puts the map's picture into
// picMiniMap. A release over the picture recentres the map window there.
// One instance, reached through Forms::MiniMap(), living until the program ends:
// it starts hidden, and closing it only hides it.
class frmMiniMap : public QWidget {
    Q_OBJECT

public:
    explicit frmMiniMap(QWidget* parent = nullptr);
    ~frmMiniMap() override;

    // Shows the window modeless, with the picture and marks it holds.
    void Show();
    void Hide();

    // Closing never unloads the mini map: Cancel is set and the window hidden.
    void Form_Unload(int16_t& Cancel);
    // Any button. X, Y: the pointer in picMiniMap pixels, which are map cells.
    void picMiniMap_MouseUp(int16_t Button, int16_t Shift, float X, float Y);

    PictureBox* picMiniMap = nullptr;
    // In cells, which are the pixels of picMiniMap.
    ShapeControl* shpGuide = nullptr;
    // The zoom in pixels per metre, 0 to 50. Moving it by hand changes nothing.
    QSlider* sdrZoom = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtZoom = nullptr;

signals:
    // The user closed the window, which is now hidden: the main window's Show
    // tick for it no longer holds.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FitZoomCaption();
};

} // namespace scrivala
