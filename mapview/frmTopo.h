#pragma once

#include "mapview/clsFastPic.h"
#include "mapview/clsMapInfo.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QScrollBar;

namespace scrivala {

class LineControl;
class PictureBox;
class ShapeControl;
class StatusBarControl;

// The map window, "Map - View All", a document window of the main window. Its map
// box picMap is where the terrain, the objects and the grid are drawn, pixel by
// pixel through FastMap, and where every mouse action and key on the map arrives.
// One instance, reached through Forms::Topo(). Closing the window unloads its
// controls; the next reference loads them again in their design state, while the
// fields (viewport, cell colours, press point) keep their values.
class frmTopo : public QWidget {
    Q_OBJECT

public:
    explicit frmTopo(QWidget* parent = nullptr);
    ~frmTopo() override;

    // Loaded: the controls exist and Form_Load has run.
    bool IsLoaded() const { return loaded_; }
    // Creates the controls in their design state and runs Form_Load, unless loaded.
    void Load();
    // Loads when needed and shows the window.
    void Show();

    void Form_Load();
    void Form_Resize();
    void picMap_Click();
    void picMap_KeyPress(int16_t& KeyAscii);

    QSize sizeHint() const override;

    // The surface over the bitmap of picMap; all map drawing goes through it.
    clsFastPic FastMap;
    // The surface over the bitmap of picTopo.
    clsFastPic FastTopo;
    // The colour of every map cell, indexed [column][row].
    std::array<std::array<int32_t, 161>, 161> TopoColors {};
    clsMapInfo MapInfo;
    int16_t DownX = 0;
    int16_t DownY = 0;

    // Controls, present while the window is loaded.
    PictureBox* picMap = nullptr;
    ShapeControl* shpHot = nullptr;
    ShapeControl* shpZoomBox = nullptr;
    LineControl* lineDirGuide = nullptr;
    ShapeControl* shpLook = nullptr;
    PictureBox* picTopo = nullptr;
    PictureBox* picZoomIn = nullptr;
    PictureBox* picZoomOut = nullptr;
    QScrollBar* scrHoriz = nullptr;
    QScrollBar* scrVert = nullptr;
    StatusBarControl* stbTopoMain = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void UnloadControls();
    void AlignStatusBar();
    // Gives picMap, as its picture, its own image at its present size, by way of
    // "Construct.bmp" in the current folder.
    void ReloadMapImage();
    QWidget* OuterWindow();
    void OuterStateChanged(Qt::WindowStates before, Qt::WindowStates now);

    bool loaded_ = false;
};

} // namespace scrivala
