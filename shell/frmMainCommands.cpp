// The main window's commands on the whole scene and its main toolbar: Load
// Map, Load Scene File, Build Script, Delete Object, Update Object, Render
// Grid, Refresh Map and Reset Objects.

#include "mapview/frmMiniMap.h"
#include "mapview/frmTopo.h"
#include "platform/BitmapPicture.h"
#include "platform/ComError.h"
#include "platform/ControlContainer.h"
#include "platform/DialogFont.h"
#include "platform/Dialogs.h"
#include "platform/PictureBox.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/ShapeControl.h"
#include "platform/TextLines.h"
#include "platform/TwipsRect.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/TopToolArt.h"
#include "shell/frmMain.h"
#include "shell/frmOutput.h"
#include "shell/modSceneCommands.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

namespace scrivala {

namespace {

constexpr int kToolbarHeight = 450;
// The width of a gap between the toolbar's buttons, in pixels.
constexpr int kGapWidth = 8;
// Where the drawing operations park the selection marker, off the map.
constexpr float kParkedLeft = -10;

enum TopButton : int16_t {
    kLoadMapButton = 1,
    kLoadSceneButton = 2,
    kBuildButton = 4,
    kCurrentItemButton = 6,
    kMiniMapButton = 7,
    kZoomStandardButton = 9,
    kRefreshButton = 10,
    kResetButton = 12,
};

struct TopPlace {
    int16_t picture; // 0 for a gap
    const char* toolTip;
};

constexpr std::array<TopPlace, 12> kTopPlaces { {
    { 1, "Load Map File (BMP)" },
    { 2, "Load Scene File (TXT)" },
    { 0, nullptr },
    { 3, "Build Script" },
    { 0, nullptr },
    { 4, "Show Current Item" },
    { 5, "Show Minimap" },
    { 0, nullptr },
    { 6, "Zoom Standard" },
    { 7, "Refresh Map" },
    { 0, nullptr },
    { 8, "Reset Objects (Kill All)" },
} };

const char* const kResetTitle = "Reset Objects";
const char* const kResetText = "This will remove ALL objects from the current project.\r\n"
                               "Are you sure you want to do this?";

// The open-file dialog of the load commands, starting in the folder of the last
// file loaded; nothing when the user cancels or chooses no name.
std::optional<std::string> ChooseFileToLoad(const char* filter, QWidget* parent)
{
    FileDialogRequest request;
    request.filter = filter;
    request.initDir = gLastPath;
    request.parent = parent;
    std::optional<std::string> chosen = ShowFileDialog(request);
    if (chosen && chosen->empty())
        return std::nullopt;
    return chosen;
}

} // namespace

void frmMain::CreateMainToolbar()
{
    for (int16_t i = 1; i <= kTopToolCount; ++i)
        imlTopTools.Add([i] { return TopToolPicture(i); });

    tbrMain = new QToolBar(this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setMovable(false);
    tbrMain->setFloatable(false);
    tbrMain->setFixedHeight(TwipsToPixels(kToolbarHeight));
    tbrMain->setIconSize(QSize(imlTopTools.ImageWidth(), imlTopTools.ImageHeight()));
    addToolBar(Qt::TopToolBarArea, tbrMain);

    for (int16_t index = 1; index <= static_cast<int16_t>(kTopPlaces.size()); ++index) {
        const TopPlace& place = kTopPlaces[static_cast<std::size_t>(index - 1)];
        if (place.picture == 0) {
            auto* gap = new QWidget(tbrMain);
            gap->setFixedWidth(kGapWidth);
            tbrMain->addWidget(gap);
            continue;
        }
        QAction* button = tbrMain->addAction(imlTopTools.Icon(place.picture), QString::fromLatin1(place.toolTip));
        connect(button, &QAction::triggered, this, [this, index] { tbrMain_ButtonClick(index); });
    }

    Command1 = new QPushButton(QStringLiteral("Render Grid"), tbrMain);
    UseDialogFont(*Command1);
    Command1->setGeometry(TwipsRect(5040, 120, 1455, 255));
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
}

QAction* frmMain::tbrMainButton(int16_t Index) const
{
    const QList<QAction*> places = tbrMain->actions();
    if (Index < 1 || Index > places.size())
        return nullptr;
    return places[Index - 1];
}

void frmMain::tbrMain_ButtonClick(int16_t Index)
{
    switch (Index) {
    case kLoadMapButton: mnuLoadMapBMP_Click(); break;
    case kLoadSceneButton: mnuLoadScene_Click(); break;
    case kBuildButton: mnuBuild_Click(); break;
    case kCurrentItemButton: mnuSCIShow_Click(); break;
    case kMiniMapButton: mnuMiniShow_Click(); break;
    case kZoomStandardButton: mnuZoomReset_Click(); break;
    case kRefreshButton: RedrawMap(); break;
    case kResetButton:
        if (MsgBox(kResetText, vbYesNo + vbExclamation, kResetTitle, this) == vbYes) {
            gObjCount = 0;
            gSelectedObject = 0;
            RedrawMap();
        }
        break;
    default: break;
    }
}

// The objects behind the deleted one move down; the grid is emptied, so a
// second press does nothing until another object is shown. An index the scene
// no longer reaches (the grid kept showing an object through Reset Objects)
// changes nothing.
void frmMain::cmdKillObj_Click()
{
    const std::optional<int16_t> index = GridObjectIndex();
    if (!index || !DeleteSceneObject(*index))
        return;
    EmptyPropMain();
    Forms::Topo().shpHot->Left(kParkedLeft);
    RedrawMap();
}

// Update Object takes what the grid recorded for the object the editor showed
// in it. A value the object cannot take (too long, or a number out of its
// range), or one the grid says it could not record, leaves that property as it
// was; an exchange file that does not hold the object at all, or a grid that
// cannot say which rows it recorded, leaves the whole object as it was. Either
// way the user is told, and the grid shows the object again with the values it
// kept.
void frmMain::cmdUpdate_Click()
{
    const std::optional<int16_t> index = GridObjectIndex();
    if (!index)
        return;
    std::string problem;
    std::vector<std::string> unrecorded;
    if (!ExchangeFileShows(*index)) {
        problem = PropMainFile().empty()
            ? "the editor could not make an exchange file for the property grid (" + propMainProblem_ + ")"
            : "the property grid could not record the object in its exchange file \"" + PropMainFile()
                + "\": " + ExchangeFileProblem();
    } else {
        try {
            unrecorded = UnrecordedCreateObjectRows(PropMain->Object());
        } catch (const ComError& error) {
            problem = std::string("the property grid could not say which values it recorded: ") + error.what();
        }
    }
    if (!problem.empty()) {
        MsgBox("The object was not changed: " + problem + ".", vbOKOnly + vbExclamation, "Update Object", this);
        ShowPropMain(*index);
        return;
    }
    const std::vector<std::string> refused = ApplyCreateObjectProps(*index, unrecorded);
    if (refused.empty())
        return;
    std::string names;
    for (const std::string& name : refused)
        names += "\r\n" + name;
    MsgBox("These properties could not take the values typed and keep the ones they had:" + names,
        vbOKOnly + vbExclamation, "Update Object", this);
    ShowPropMain(*index);
}

void frmMain::Command1_Click()
{
    frmTopo& topo = Forms::Topo();
    topo.RenderGrid();
    topo.picMap->Refresh();
}

// Each build appends to what the output window already holds.
void frmMain::mnuBuild_Click()
{
    frmOutput& output = Forms::Output();
    const std::string script = BuildScript();
    if (!script.empty())
        output.Text(output.Text() + script);
    output.Show();
}

// A file that is no bitmap, or one that does not hold all of its rows (a copy
// cut short), leaves the map as it was.
void frmMain::mnuLoadMapBMP_Click()
{
    const std::optional<std::string> chosen = ChooseFileToLoad("Maps(*.BMP)|*.BMP", this);
    if (!chosen)
        return;
    const QImage picture = ReadBitmapPicture(*chosen);
    if (picture.isNull()) {
        ReportLoadFailure("could not be loaded as a picture; the map stays as it was.", *chosen, "Load Map");
        return;
    }
    Forms::Topo().picTopo->Picture(picture);
    Forms::MiniMap().picMiniMap->Picture(picture);
    gLastPath = SaveLastPath(*chosen);
}

// The file's objects follow those already in the scene; the last one becomes
// the current object. A file with more objects than the list has room for
// loads as many as fit and says so.
void frmMain::mnuLoadScene_Click()
{
    const std::optional<std::string> chosen = ChooseFileToLoad("Scene(*.TXT)|*.TXT", this);
    if (!chosen)
        return;
    const std::optional<std::vector<std::string>> lines = ReadTextLines(*chosen);
    if (!lines) {
        ReportLoadFailure("could not be read; the scene stays as it was.", *chosen, "Load Scene File");
        return;
    }
    const SceneLoad load = AppendSceneObjects(*lines);
    if (load.added > 0)
        gLastPath = SaveLastPath(*chosen);
    gSelectedObject = gObjCount;
    RedrawMap();
    if (load.fullAtLine) {
        MsgBox("A scene holds no more than 500 objects. The object lines of the file from line "
                + std::to_string(*load.fullAtLine) + " on were not loaded; the " + std::to_string(load.added)
                + " objects before them were added.",
            vbOKOnly + vbExclamation, "Load Scene File", this);
    }
}

void frmMain::RedrawMap()
{
    frmTopo& topo = Forms::Topo();
    topo.RenderMain();
    topo.RenderObjects();
    topo.RenderGrid();
    // Drawing yields to other events, in which the map window may have been closed.
    if (topo.IsLoaded())
        topo.picMap->Refresh();
}

void frmMain::EmptyPropMain()
{
    try {
        EmptyCreateObjectProps(PropMain->Object());
    } catch (const ComError& error) {
        ReportGridFailure(error);
    }
}

void frmMain::ShowPropMain(int16_t index)
{
    try {
        ShowCreateObjectProps(PropMain->Object(), index);
    } catch (const ComError& error) {
        ReportGridFailure(error);
    }
}

void frmMain::ReportGridFailure(const ComError& error)
{
    MsgBox(std::string("The property grid failed: ") + error.what(), vbOKOnly + vbExclamation, "Property Grid", this);
}

void frmMain::ReportLoadFailure(const std::string& what, const std::string& file, const std::string& title)
{
    MsgBox("The file \"" + file + "\" " + what, vbOKOnly + vbExclamation, title, this);
}

} // namespace scrivala
