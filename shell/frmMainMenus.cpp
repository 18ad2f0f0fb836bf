// The main window's menu tree and the menu commands that manage the other
// windows: the side windows and their stay-on-top choice, the map window, the
// options dialog, the feedback window and the zoom step.

#include "feedback/frmFeedback.h"
#include "mapview/frmCurrentItem.h"
#include "mapview/frmMiniMap.h"
#include "mapview/frmTopo.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/frmOptions.h"
#include "shell/modAlwaysOnTop.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace scrivala {

namespace {

constexpr std::array<const char*, 7> kZoomSteps { "2", "4", "8", "16", "32", "64", "128" };
// The step ticked at start, the one the main window's load step sets.
constexpr int16_t kStartZoomIndex = 5;
constexpr std::array<const char*, 4> kContactItems { "Send Feedback...", "Report A Bug...", "Ask A Question...",
    "Check For A Newer Version..." };
constexpr int16_t kVersionCheckItem = 4;

template <typename Handler>
QAction* MenuItem(QMenu* menu, const char* caption, frmMain* main, Handler handler)
{
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    QObject::connect(item, &QAction::triggered, main, handler);
    return item;
}

// The window system turns a tick over before the item's handler runs; the tick
// is put back first, so the handler finds it as the user saw it and sets it
// itself.
template <typename Handler>
QAction* TickedItem(QMenu* menu, const char* caption, bool ticked, frmMain* main, Handler handler)
{
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setCheckable(true);
    item->setChecked(ticked);
    QObject::connect(item, &QAction::triggered, main, [item, handler](bool checked) {
        item->setChecked(!checked);
        handler();
    });
    return item;
}

} // namespace

void frmMain::CreateMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuExit = MenuItem(mnuFile, "Exit", this, &frmMain::mnuExit_Click);

    mnuTools = menuBar()->addMenu(QStringLiteral("Tools"));
    mnuOptions = MenuItem(mnuTools, "Options...", this, &frmMain::mnuOptions_Click);
    mnuH1 = mnuTools->addSeparator();
    mnuLoadMapBMP = MenuItem(mnuTools, "Load Map (BMP)...", this, &frmMain::mnuLoadMapBMP_Click);
    mnuLoadScene = MenuItem(mnuTools, "Load Scene File...", this, &frmMain::mnuLoadScene_Click);
    mnuBuild = MenuItem(mnuTools, "Build Script...", this, &frmMain::mnuBuild_Click);

    mnuZoom = menuBar()->addMenu(QStringLiteral("Zoom"));
    mnuZoomReset = MenuItem(mnuZoom, "Zoom Standard", this, &frmMain::mnuZoomReset_Click);
    mnuMainSetZoom = mnuZoom->addMenu(QStringLiteral("Set Zoom Step"));
    for (int16_t i = 0; i < static_cast<int16_t>(kZoomSteps.size()); ++i) {
        mnuZoomFactor[static_cast<std::size_t>(i)] = TickedItem(mnuMainSetZoom, kZoomSteps[static_cast<std::size_t>(i)],
            i == kStartZoomIndex, this, [this, i] { mnuZoomFactor_Click(i); });
    }

    mnuWindow = menuBar()->addMenu(QStringLiteral("Window"));
    mnuShowCurrentItem = mnuWindow->addMenu(QStringLiteral("Show Currnt Item Window"));
    mnuSCIShow = TickedItem(mnuShowCurrentItem, "Show", false, this, [this] { mnuSCIShow_Click(); });
    mnuSCIAlwaysOnTop =
        TickedItem(mnuShowCurrentItem, "Always onTop", true, this, [this] { mnuSCIAlwaysOnTop_Click(); });
    mnuShowMiniMap = mnuWindow->addMenu(QStringLiteral("Show Mini Map Window"));
    mnuMiniShow = TickedItem(mnuShowMiniMap, "Show", false, this, [this] { mnuMiniShow_Click(); });
    mnuMiniOnTop = TickedItem(mnuShowMiniMap, "Always on Top", true, this, [this] { mnuMiniOnTop_Click(); });
    mnuShowmap = MenuItem(mnuWindow, "Show Map Window", this, &frmMain::mnuShowmap_Click);

    mnuContact = menuBar()->addMenu(QStringLiteral("Contact"));
    for (int16_t i = 1; i <= static_cast<int16_t>(kContactItems.size()); ++i) {
        mnuSendFBQV[static_cast<std::size_t>(i)] = MenuItem(
            mnuContact, kContactItems[static_cast<std::size_t>(i - 1)], this, [this, i] { mnuSendFBQV_Click(i); });
    }
    // Nothing enables it: a version check goes out only through the feedback window.
    mnuSendFBQV[kVersionCheckItem]->setEnabled(false);
}

void frmMain::mnuOptions_Click()
{
    Forms::Options().Show();
}

void frmMain::mnuZoomReset_Click()
{
    Forms::Topo().ResetPic();
}

// The new step is taken at the next press of a zoom button; the view stays.
void frmMain::mnuZoomFactor_Click(int16_t Index)
{
    if (Index < 0 || Index >= static_cast<int16_t>(mnuZoomFactor.size()))
        return;
    gZoomStep = static_cast<int16_t>(2 << Index);
    for (std::size_t i = 0; i < mnuZoomFactor.size(); ++i)
        mnuZoomFactor[i]->setChecked(i == static_cast<std::size_t>(Index));
}

// Closing the current-item window discards it; the next Show makes a new one.
void frmMain::mnuSCIShow_Click()
{
    if (mnuSCIShow->isChecked()) {
        Forms::CurrentItem().Unload();
        mnuSCIShow->setChecked(false);
        return;
    }
    frmCurrentItem& item = Forms::CurrentItem();
    item.Show();
    mnuSCIShow->setChecked(true);
    if (mnuSCIAlwaysOnTop->isChecked())
        SetAlwaysOnTop(item, true);
}

// Choosing it shows the window, also while it is hidden; the Show tick stays.
void frmMain::mnuSCIAlwaysOnTop_Click()
{
    mnuSCIAlwaysOnTop->setChecked(!mnuSCIAlwaysOnTop->isChecked());
    SetAlwaysOnTop(Forms::CurrentItem(), mnuSCIAlwaysOnTop->isChecked());
}

// The mini map is only hidden, and keeps its picture and marks.
void frmMain::mnuMiniShow_Click()
{
    frmMiniMap& mini = Forms::MiniMap();
    if (mnuMiniShow->isChecked()) {
        mini.Hide();
        mnuMiniShow->setChecked(false);
        return;
    }
    mini.Show();
    mnuMiniShow->setChecked(true);
    if (mnuMiniOnTop->isChecked())
        SetAlwaysOnTop(mini, true);
}

void frmMain::mnuMiniOnTop_Click()
{
    mnuMiniOnTop->setChecked(!mnuMiniOnTop->isChecked());
    SetAlwaysOnTop(Forms::MiniMap(), mnuMiniOnTop->isChecked());
}

void frmMain::mnuShowmap_Click()
{
    Forms::Topo().Show();
}

void frmMain::mnuSendFBQV_Click(int16_t Index)
{
    frmFeedback& feedback = Forms::Feedback();
    feedback.Show();
    feedback.SetType(Index);
}

} // namespace scrivala
