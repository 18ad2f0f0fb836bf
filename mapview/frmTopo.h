#pragma once

#include "mapview/clsFastPic.h"
#include "mapview/clsMapInfo.h"
#include "mapview/modMapDrawing.h"

#include <QWidget>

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

    // The three drawing steps run in this order, and none of them shows its
    // result on screen: a redraw is the three followed by picMap->Refresh().
    // RenderMain paints the terrain of the visible range and updates the zoom
    // read-outs here and on the mini map.
    void RenderMain();
    // The objects in view; also parks the zoom box and empties the property grid.
    void RenderObjects();
    // The grid dots, when the grid is on and its lines at least 4 pixels apart.
    void RenderGrid();
    // The whole map at the standard zoom, redrawn.
    void ResetPic();
    // Centres the visible range on map cell (X, Y), as far as the map reaches, and redraws.
    void SetNewCords(int16_t X, int16_t Y);

    // A new picture in picTopo: its cell colours are read and the whole map is shown.
    void picTopo_Change();
    void picZoomIn_Click();
    void picZoomOut_Click();
    // Button: 1 left, 2 right, 4 middle (on a move, the sum of those held);
    // Shift: 1 Shift + 2 Ctrl + 4 Alt; X, Y: the pointer in picMap pixels.
    void picMap_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picMap_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picMap_MouseUp(int16_t Button, int16_t Shift, float X, float Y);

    QSize sizeHint() const override;

    // The surface over the bitmap of picMap; all map drawing goes through it.
    clsFastPic FastMap;
    // The surface over the bitmap of picTopo.
    clsFastPic FastTopo;
    // The colour of every map cell, indexed [column][row], as read from the
    // last map loaded; all black until then.
    TopoColorTable TopoColors {};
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
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void UnloadControls();
    void LayOutStatusPanels();
    void AlignStatusBar();
    // Gives picMap, as its picture, its own image at its present size, by way of
    // "Construct.bmp" in the current folder.
    void ReloadMapImage();
    QWidget* OuterWindow();
    void OuterStateChanged(Qt::WindowStates before, Qt::WindowStates now);

    void Redraw();
    void ZoomBy(float change);
    void SelectNearest(float X, float Y);
    void Place(float X, float Y);
    // The release steps; false when the release cannot be carried out.
    bool EndHeadingDrag(float X, float Y);
    bool ReleaseZoomBox(float X, float Y);
    void ReleaseRecovery();
    void PressZoomBox(float X, float Y);
    void StretchZoomBox(float X, float Y);
    void ShowPointer(float X, float Y);
    // The property grid of the main window: emptied, or showing object `index`.
    void EmptyGrid();
    void ShowInGrid(int16_t index);

    bool loaded_ = false;
    // Loaded, and not laid out since: the first showing lays the window out.
    bool layoutPending_ = false;
    // The last left press found the object list full and placed nothing, so its
    // release has no new object to turn.
    bool placementRefused_ = false;
};

} // namespace scrivala
