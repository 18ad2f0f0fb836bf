#include "shell/frmMain.h"

#include "platform/ComError.h"
#include "platform/ComponentLoader.h"
#include "platform/ControlContainer.h"
#include "platform/ControlEvents.h"
#include "platform/Dialogs.h"
#include "platform/EndProgram.h"
#include "platform/MemoryPropertyBag.h"
#include "platform/Numbers.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ProgramFolder.h"
#include "platform/QtFileName.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/EditorState.h"
#include "shell/LoadUserSettings.h"
#include "shell/Palettes.h"
#include "shell/TopToolArt.h"
#include "shell/modSceneCommands.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

namespace scrivala {

namespace {

// Design sizes in twips.
constexpr int kClientWidth = 11910;
constexpr int kClientHeight = 8295;
constexpr int kToolPanelWidth = 2250;
constexpr int kPropertyPanelWidth = 3285;
constexpr int kStatusBarHeight = 255;
// The tool panel: the least width it keeps while the pointer moves over it (the
// tab control's design width), the grip along its right edge, and the least
// height at which the tab control takes the panel's height.
constexpr int kToolPanelMinWidth = 2175;
constexpr int kToolPanelGrip = 75;
constexpr int kToolPanelTabMinHeight = 3690;

QWidget* sidePanel(QWidget* parent, int widthTwips)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedWidth(TwipsToPixels(widthTwips));
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

frmMain::frmMain()
    : imlTopTools("imlTopTools", kTopToolSize, kTopToolMaskColor)
{
    setWindowTitle(QStringLiteral("Scrivala (Alpha - Build 1118)"));
    CreateMenus();
    CreateMainToolbar();

    auto* client = new QWidget(this);
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PicTools = sidePanel(client, kToolPanelWidth);
    mdiClient = new QMdiArea(client);
    // Document windows larger than the client area are scrolled into view.
    mdiClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    picDocProp = sidePanel(client, kPropertyPanelWidth);
    palettes = new Palettes(*PicTools);
    auto* toolEvents = new ControlEvents(*PicTools);
    connect(toolEvents, &ControlEvents::MouseMove, this, &frmMain::PicTools_MouseMove);
    connect(toolEvents, &ControlEvents::Resize, this, &frmMain::PicTools_Resize);
    row->addWidget(PicTools);
    row->addWidget(mdiClient, 1);
    row->addWidget(picDocProp);
    setCentralWidget(client);
    CreatePropMain();
    cmdKillObj = new QPushButton(QStringLiteral("Delete Object"), picDocProp);
    cmdKillObj->setGeometry(TwipsRect(120, 6600, 1335, 375));
    cmdUpdate = new QPushButton(QStringLiteral("Update Object"), picDocProp);
    cmdUpdate->setGeometry(TwipsRect(1920, 6600, 1335, 375));
    connect(cmdKillObj, &QPushButton::clicked, this, &frmMain::cmdKillObj_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmMain::cmdUpdate_Click);

    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(TwipsToPixels(kStatusBarHeight));

    resize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight) + menuBar()->sizeHint().height());
}

// The exchange file belongs to this run alone; nothing is left for the next.
frmMain::~frmMain()
{
    ClosePropMainFile();
}

// The grid is created with the settings the window keeps for it, none of which
// differ from the grid's defaults. Without the grid library the editor still
// places and draws objects; it only cannot show their properties.
void frmMain::CreatePropMain()
{
    PropMain = new ControlContainer(picDocProp);
    PropMain->setObjectName(QStringLiteral("PropMain"));
    PropMain->setGeometry(TwipsRect(120, 120, 3135, 6285));
    const MemoryPropertyBag saved;
    try {
        PropMain->Create(kPlovikPropertiesProgId, &saved);
    } catch (const ComError& error) {
        MsgBox(std::string("The property grid could not be created: ") + error.what()
                + ".\r\nObjects can still be placed on the map, but their properties cannot be shown or edited.",
            vbOKOnly + vbExclamation, "Property Grid", this);
        return;
    }
    // The registered library was refused and the one that came with the editor took
    // its place: the user learns which file was refused and why.
    if (const std::string refused = ComponentLoader::TakeRefusals(); !refused.empty())
        MsgBox(refused + ".\r\nThe property grid uses the library that came with the editor instead.",
            vbOKOnly + vbExclamation, "Property Grid", this);
}

void frmMain::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    MDIForm_Load();
}

void frmMain::Show()
{
    Load();
    show();
}

QMdiSubWindow* frmMain::AddDocument(QWidget& document)
{
    if (auto* present = qobject_cast<QMdiSubWindow*>(document.parentWidget()))
        return present;
    // The window is kept when closed: closing a document window unloads it, and
    // the next reference loads it again in the same frame.
    auto* frame = new QMdiSubWindow();
    frame->setWidget(&document);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    mdiClient->addSubWindow(frame);
    frame->move(0, 0);
    return frame;
}

void frmMain::MDIForm_Load()
{
    gAppPath = ProgramFolder();
    // Each running editor has an exchange file of its own with its grid, in the
    // user's runtime folder, which the user can write wherever the program is
    // installed; the temporary folder stands in when no runtime folder can be had.
    propMainProblem_ =
        OpenPropMainFile({ QtToFileName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)),
            QtToFileName(QDir::tempPath()) });
    mnuSCIShow->setChecked(false);
    gZoomStep = 64;
    LoadUserSettings();
    gVersionText = kVersionText;
}

void frmMain::MDIForm_Unload()
{
    EndProgram();
}

void frmMain::mnuExit_Click()
{
    EndProgram();
}

// Switches the object palettes to the icon size of the settings.
void frmMain::ApplyIconSize()
{
    palettes->ApplyIconSize(gIconSize);
}

// Dragging the grip with the left button alone makes the panel as wide as the
// pointer is far from its left side; the grip follows the pointer. A pointer
// beyond 16-bit twips is ignored.
void frmMain::PicTools_MouseMove(int16_t Button, int16_t, float X, float)
{
    if (PixelsToTwips(PicTools->width()) < kToolPanelMinWidth)
        PicTools->setFixedWidth(TwipsToPixels(kToolPanelMinWidth));
    if (!(X > static_cast<float>(PixelsToTwips(PicTools->width()) - kToolPanelGrip))) {
        PicTools->unsetCursor();
        return;
    }
    PicTools->setCursor(Qt::SizeHorCursor);
    if (Button != 1) {
        Dragging = false;
        return;
    }
    Dragging = true;
    const std::optional<int16_t> x = TryCInt(X);
    if (!x)
        return;
    if (StartX == 0) {
        StartX = *x;
    } else if (X != StartX) {
        PicTools->setFixedWidth(TwipsToPixels(*x));
        StartX = *x;
    }
    palettes->TabWidth(PixelsToTwips(PicTools->width()) - kToolPanelGrip);
}

void frmMain::PicTools_Resize()
{
    if (PixelsToTwips(PicTools->height()) >= kToolPanelTabMinHeight)
        palettes->tabObjects->resize(palettes->tabObjects->width(), PicTools->height());
}

void frmMain::closeEvent(QCloseEvent* event)
{
    MDIForm_Unload();
    event->accept();
}

// The toolbars are fixed; their context menu would offer to hide them.
QMenu* frmMain::createPopupMenu()
{
    return nullptr;
}

} // namespace scrivala
