#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace scrivala {

class ControlContainer;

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

    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuShowCurrentItem = nullptr;
    QAction* mnuSCIShow = nullptr;

    QToolBar* tbrMain = nullptr;
    QWidget* PicTools = nullptr;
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
