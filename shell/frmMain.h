#pragma once

#include "platform/ImageListControl.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <string>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace scrivala {

class ComError;
class ControlContainer;
class Palettes;

// The main window, "Scrivala (Alpha - Build 1118)": the menus, the main toolbar
// strip along the top, the tool panel on the left, the property panel on the
// right and the status bar, around the client area that holds the document
// windows (the map window). Closing it ends the program.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;

    bool IsLoaded() const { return loaded_; }
    // Runs MDIForm_Load once.
    void Load();
    void Show();

    // Puts a document window into the client area (once).
    QMdiSubWindow* AddDocument(QWidget& document);

    void MDIForm_Load();
    void MDIForm_Unload();
    void mnuExit_Click();
    void ApplyIconSize();

    // The commands on the whole scene. Delete Object is run by the property
    // panel's button and by Backspace on the map.
    void cmdKillObj_Click();
    void cmdUpdate_Click();
    // Render Grid: the grid dots over the map as it is drawn.
    void Command1_Click();
    void mnuBuild_Click();
    void mnuLoadMapBMP_Click();
    void mnuLoadScene_Click();
    // Runs the action of main toolbar button `Index` (1 to 12); a gap or any
    // other index does nothing.
    void tbrMain_ButtonClick(int16_t Index);

    // The menu commands that manage the other windows.
    void mnuOptions_Click();
    void mnuZoomReset_Click();
    // Index 0 to 6: zoom step 2 to 128.
    void mnuZoomFactor_Click(int16_t Index);
    void mnuSCIShow_Click();
    void mnuSCIAlwaysOnTop_Click();
    void mnuMiniShow_Click();
    void mnuMiniOnTop_Click();
    void mnuShowmap_Click();
    // Index 1 to 4: feedback, bug report, question, version check.
    void mnuSendFBQV_Click(int16_t Index);
    // X and Y in twips from the tool panel's corner.
    void PicTools_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void PicTools_Resize();

    // The menu tree. A tick is set by the item's handler alone, so a menu
    // choice and a toolbar button that run the same handler tick alike.
    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuOptions = nullptr;
    QAction* mnuH1 = nullptr;
    QAction* mnuLoadMapBMP = nullptr;
    QAction* mnuLoadScene = nullptr;
    QAction* mnuBuild = nullptr;
    QMenu* mnuZoom = nullptr;
    QAction* mnuZoomReset = nullptr;
    QMenu* mnuMainSetZoom = nullptr;
    std::array<QAction*, 7> mnuZoomFactor {};
    QMenu* mnuWindow = nullptr;
    QMenu* mnuShowCurrentItem = nullptr;
    QAction* mnuSCIShow = nullptr;
    QAction* mnuSCIAlwaysOnTop = nullptr;
    QMenu* mnuShowMiniMap = nullptr;
    QAction* mnuMiniShow = nullptr;
    QAction* mnuMiniOnTop = nullptr;
    QAction* mnuShowmap = nullptr;
    QMenu* mnuContact = nullptr;
    // Indexed like the items, 1 to 4; [0] holds none.
    std::array<QAction*, 5> mnuSendFBQV {};

    // The main toolbar: twelve places, eight of them buttons with a picture of
    // imlTopTools, and the Render Grid button over its right part.
    QToolBar* tbrMain = nullptr;
    ImageListControl imlTopTools;
    QPushButton* Command1 = nullptr;
    // The button at place `Index` (1 to 12), a gap included; nullptr for any other index.
    QAction* tbrMainButton(int16_t Index) const;
    QWidget* PicTools = nullptr;
    // The object palettes in the tool panel.
    Palettes* palettes = nullptr;
    // The drag of the tool panel's right edge: whether the left button holds the
    // edge, and the pointer's last position (twips; 0 until the first drag).
    bool Dragging = false;
    int16_t StartX = 0;
    QMdiArea* mdiClient = nullptr;
    QWidget* picDocProp = nullptr;
    QPushButton* cmdKillObj = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The property grid in the property panel. It is always there; when the grid
    // library could not be created it holds no control and its Object() is empty.
    ControlContainer* PropMain = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateMenus();
    void CreateMainToolbar();
    void CreatePropMain();
    // The map's terrain, objects and grid drawn again and shown.
    void RedrawMap();
    void EmptyPropMain();
    // Shows object `index` in the grid again, with the values it holds now.
    void ShowPropMain(int16_t index);
    void ReportGridFailure(const ComError& error);
    void ReportLoadFailure(const std::string& what, const std::string& file, const std::string& title);

    bool loaded_ = false;
    // Why no exchange file could be made at start-up; empty when one was.
    std::string propMainProblem_;
};

} // namespace scrivala
