#pragma once

#include <QMainWindow>

#include <cstdint>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace scrivala {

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
    void cmdKillObj_Click();
    void ApplyIconSize();
    // X and Y in twips from the tool panel's corner.
    void PicTools_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void PicTools_Resize();

    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuShowCurrentItem = nullptr;
    QAction* mnuSCIShow = nullptr;

    QToolBar* tbrMain = nullptr;
    QWidget* PicTools = nullptr;
    // The object palettes in the tool panel.
    Palettes* palettes = nullptr;
    // The drag of the tool panel's right edge: whether the left button holds the
    // edge, and the pointer's last position (twips; 0 until the first drag).
    bool Dragging = false;
    int16_t StartX = 0;
    QMdiArea* mdiClient = nullptr;
    QWidget* picDocProp = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The property grid in the property panel. It is always there; when the grid
    // library could not be created it holds no control and its Object() is empty.
    ControlContainer* PropMain = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreatePropMain();

    bool loaded_ = false;
};

} // namespace scrivala
