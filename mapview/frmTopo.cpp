#include "mapview/frmTopo.h"

#include "mapview/PicBoxOf.h"
#include "mapview/frmMiniMap.h"
#include "mapview/modMapMouse.h"
#include "platform/BitmapPicture.h"
#include "platform/ComError.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/LineControl.h"
#include "platform/LocaleNumbers.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "platform/RegularFile.h"
#include "platform/ShapeControl.h"
#include "platform/SingleRounding.h"
#include "platform/StatusBarControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/modUserSettings.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivala {

namespace {

// The design inside of the window and the smallest outer size it keeps, in twips.
constexpr int kDesignInsideWidth = 9165;
constexpr int kDesignInsideHeight = 5805;
constexpr int kMinimumOuterWidth = 4770;
constexpr int kMinimumOuterHeight = 1635;
constexpr int kStatusBarHeight = 285;
constexpr int kStatusPanelWidth = 1440;
// The zoom buttons, at the left end of the bottom strip.
QRect zoomInGeometry()
{
    return TwipsRect(3450, 5505, 135, 135);
}
QRect zoomOutGeometry()
{
    return TwipsRect(3450, 5625, 135, 135);
}
// Between a status panel and the zoom buttons beside it.
constexpr int kPanelGap = 2;

const char* const kScratchPicture = "Construct.bmp";

// Where the drawing operations park the marker and the zoom box, off the picture.
constexpr float kParkedLeft = -10;

// The marker is 8 pixels across; it is centred on the selected object.
constexpr float kMarkerHalf = 4;

const char* const kFullListTitle = "Object List Full";
const char* const kFullListText = "The scene already holds 500 objects, as many as it can hold.\r\n"
                                  "Delete an object before placing another one.";

// The scene's objects, slots 1 to gObjCount, in script order.
std::vector<const VelkObject*> sceneObjects()
{
    std::vector<const VelkObject*> objects;
    const auto count = std::clamp<int16_t>(gObjCount, 0, ObjectSlots::kLastSlot);
    for (int16_t i = 1; i <= count; ++i)
        objects.push_back(&gObjects(i));
    return objects;
}

const AutomationObject& propMain()
{
    return Forms::Main().PropMain->Object();
}

void reportGridFailure(const ComError& error)
{
    MsgBox(std::string("The property grid failed: ") + error.what(), vbOKOnly + vbExclamation, "Property Grid");
}

// The 7 x 7 picture of a zoom button: a black plus or minus sign, 5 pixels across, on white.
QImage zoomButtonPicture(bool plus)
{
    QImage picture(7, 7, QImage::Format_BGR888);
    picture.fill(Qt::white);
    for (int i = 1; i <= 5; ++i) {
        picture.setPixelColor(i, 3, Qt::black);
        if (plus)
            picture.setPixelColor(3, i, Qt::black);
    }
    return picture;
}

PictureBox* zoomButton(QWidget* parent, const QRect& geometry, bool plus)
{
    auto* button = new PictureBox(parent);
    button->setGeometry(geometry);
    button->BorderStyle(1);
    button->Picture(zoomButtonPicture(plus));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The widest a text of this shape can be in the font, each '9' standing for any digit.
int widestText(const QFontMetrics& metrics, const char* shape)
{
    QChar widest(u'0');
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    const QString text = QString::fromLatin1(shape).replace(QLatin1Char('9'), widest);
    // Laid out in a box, the text's width is rounded up to whole pixels.
    return std::max(metrics.horizontalAdvance(text),
        metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::AlignLeft, text).width());
}

// The zoom text has at most 7 significant digits and takes the exponent form from
// 10 million pixels per metre on; zooming in has no upper bound. Either decimal
// separator, as the user's settings may give either.
int widestZoomText(const QFontMetrics& metrics)
{
    int widest = 0;
    for (const char* shape : { "Zoom: 9.999999E+99p/1m", "Zoom: 9,999999E+99p/1m", "Zoom: 99999.99p/1m",
             "Zoom: 99999,99p/1m" })
        widest = std::max(widest, widestText(metrics, shape));
    return widest;
}

ShapeControl* shape(QWidget* parent, ShapeControl::Kind kind, const QRect& geometry, uint32_t color, bool visible)
{
    auto* mark = new ShapeControl(parent, kind);
    mark->Left(static_cast<float>(geometry.left()));
    mark->Top(static_cast<float>(geometry.top()));
    mark->Width(static_cast<float>(geometry.width()));
    mark->Height(static_cast<float>(geometry.height()));
    mark->BorderColor(color);
    mark->setVisible(visible);
    return mark;
}

} // namespace

frmTopo::frmTopo(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Map - View All"));
}

frmTopo::~frmTopo() = default;

QSize frmTopo::sizeHint() const
{
    return QSize(TwipsToPixels(kDesignInsideWidth), TwipsToPixels(kDesignInsideHeight));
}

void frmTopo::Load()
{
    if (loaded_)
        return;
    resize(sizeHint());
    if (auto* outer = qobject_cast<QMdiSubWindow*>(parentWidget()))
        outer->resize(outer->sizeHint());
    CreateControls();
    loaded_ = true;
    // The controls start at their design geometry, whatever size the window has.
    layoutPending_ = true;
    Form_Load();
}

void frmTopo::Show()
{
    Load();
    if (auto* outer = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        outer->show();
        outer->raise();
    }
    show();
}

// The controls with their design geometry; later ones lie over earlier ones. The
// status bar lies over the horizontal scroll bar, which has no work to do, so that
// its panels have the strip to themselves; the zoom buttons lie over the status
// bar between its two panels.
void frmTopo::CreateControls()
{
    picMap = new PictureBox(this);
    picMap->setGeometry(TwipsRect(0, 0, 7335, 5490));
    picMap->BackColor(0xFFFFFF);
    // The pointer read-out follows the pointer with or without a button held.
    picMap->setMouseTracking(true);

    shpHot = shape(picMap, ShapeControl::Circle, TwipsRect(-150, 960, 120, 120), kDefaultSelectedColor, true);
    shpZoomBox = shape(picMap, ShapeControl::Rectangle, TwipsRect(1560, 1560, 1095, 1095), kDefaultZoomBoxColor, false);
    lineDirGuide = new LineControl(picMap);
    lineDirGuide->X1(static_cast<float>(TwipsToPixels(1440)));
    lineDirGuide->Y1(static_cast<float>(TwipsToPixels(960)));
    lineDirGuide->X2(static_cast<float>(TwipsToPixels(2640)));
    lineDirGuide->Y2(static_cast<float>(TwipsToPixels(960)));
    lineDirGuide->BorderColor(kDefaultDirGuideLineColor);
    lineDirGuide->setVisible(false);
    shpLook = shape(picMap, ShapeControl::Circle, TwipsRect(840, 1200, 120, 120), kDefaultReviewColor, false);

    // Holds the loaded height map for its pixel colours; nobody works with it on screen.
    picTopo = new PictureBox(this);
    picTopo->setGeometry(TwipsRect(7800, 600, 720, 630));
    // Sized to each map, so that FastTopo covers the whole picture, not the
    // corner the design size would leave it.
    picTopo->AutoSize(true);
    picTopo->setVisible(false);

    scrHoriz = new QScrollBar(Qt::Horizontal, this);
    scrHoriz->setGeometry(TwipsRect(3660, 5520, 3690, 255));

    stbTopoMain = new StatusBarControl(this, 2, TwipsToPixels(kStatusPanelWidth));
    stbTopoMain->PanelText(1, "Coordinates");
    stbTopoMain->PanelText(2, "Zoom: ");
    stbTopoMain->PanelToolTipText(2, "Zoom Factor");
    LayOutStatusPanels();
    AlignStatusBar();

    scrVert = new QScrollBar(Qt::Vertical, this);
    scrVert->setGeometry(TwipsRect(7350, -15, 255, 5520));

    picZoomIn = zoomButton(this, zoomInGeometry(), true);
    picZoomOut = zoomButton(this, zoomOutGeometry(), false);

    connect(picMap, &PictureBox::Click, this, &frmTopo::picMap_Click);
    connect(picMap, &PictureBox::KeyPress, this, &frmTopo::picMap_KeyPress);
    connect(picMap, &PictureBox::MouseDown, this, &frmTopo::picMap_MouseDown);
    connect(picMap, &PictureBox::MouseMove, this, &frmTopo::picMap_MouseMove);
    connect(picMap, &PictureBox::MouseUp, this, &frmTopo::picMap_MouseUp);
    connect(picTopo, &PictureBox::Change, this, &frmTopo::picTopo_Change);
    connect(picZoomIn, &PictureBox::Click, this, &frmTopo::picZoomIn_Click);
    connect(picZoomOut, &PictureBox::Click, this, &frmTopo::picZoomOut_Click);
}

// Controls may be unloaded from inside one of their own handlers, so they go at
// the next turn of the event loop; until then they are hidden and out of reach.
void frmTopo::UnloadControls()
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { picMap, picTopo, stbTopoMain, scrVert, scrHoriz, picZoomIn, picZoomOut }) {
        if (!control)
            continue;
        control->hide();
        control->deleteLater();
    }
    picMap = nullptr;
    shpHot = nullptr;
    shpZoomBox = nullptr;
    lineDirGuide = nullptr;
    shpLook = nullptr;
    picTopo = nullptr;
    picZoomIn = nullptr;
    picZoomOut = nullptr;
    scrHoriz = nullptr;
    scrVert = nullptr;
    stbTopoMain = nullptr;
    // The surfaces pointed into the pictures of the controls just unloaded.
    FastMap = clsFastPic();
    FastTopo = clsFastPic();
}

void frmTopo::Form_Load()
{
    ReloadMapImage();
    FastMap.SetToPicBox(PicBoxOf(*picMap));
}

void frmTopo::Form_Resize()
{
    if (!loaded_)
        return;
    QWidget* outer = OuterWindow();
    if (outer->isMinimized())
        return;
    layoutPending_ = false;

    // A maximised window cannot be sized; the layout below still runs.
    if (!outer->isMaximized()) {
        const int minWidth = TwipsToPixels(kMinimumOuterWidth);
        const int minHeight = TwipsToPixels(kMinimumOuterHeight);
        if (PixelsToTwips(outer->width()) < kMinimumOuterWidth)
            outer->resize(minWidth, outer->height());
        if (PixelsToTwips(outer->height()) < kMinimumOuterHeight)
            outer->resize(outer->width(), minHeight);
    }

    const auto W = TryCInt(width());
    const auto H = TryCInt(height());
    if (W && H) {
        const int w = *W;
        const int h = *H;
        // A size below zero is refused, as the window system refuses it; the
        // other assignments still run.
        const auto setWidth = [](QWidget* control, int value) {
            if (value >= 0)
                control->resize(value, control->height());
        };
        const auto setHeight = [](QWidget* control, int value) {
            if (value >= 0)
                control->resize(control->width(), value);
        };
        const auto setTop = [](QWidget* control, int value) { control->move(control->x(), value); };
        const auto setLeft = [](QWidget* control, int value) { control->move(value, control->y()); };
        setWidth(scrHoriz, w - 237);
        setTop(scrHoriz, h - 17);
        setHeight(scrVert, h - 16);
        setLeft(scrVert, w - 17);
        setWidth(picMap, w - 18);
        setHeight(picMap, h - 18);
        setTop(picZoomIn, h - 17);
        setTop(picZoomOut, h - 9);
    }

    ReloadMapImage();
    FastMap.UpdatePicBox(PicBoxOf(*picMap));
}

// A click carries no work of its own: presses and releases do all of it.
void frmTopo::picMap_Click()
{
}

void frmTopo::picMap_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 8)
        Forms::Main().cmdKillObj_Click();
}

void frmTopo::RenderMain()
{
    if (!loaded_)
        return;
    const double xs = MapInfo.XStart();
    const double ys = MapInfo.YStart();
    const double xe = MapInfo.Xend();
    const double ye = MapInfo.Yend();
    const float zoom = MapInfo.Zoom();
    const std::string zoomText = ZoomText(zoom, LocaleDecimalPoint());

    // The mini map shows one pixel per cell; its guide box keeps at least two
    // cells each way so that it stays visible at any zoom.
    frmMiniMap& mini = Forms::MiniMap();
    const double guideWidth = xe - xs < 2 ? 2.0 : xe - xs;
    const double guideHeight = ye - ys < 2 ? 2.0 : ye - ys;
    mini.shpGuide->Top(ToSingle(ys));
    mini.shpGuide->Left(ToSingle(xs));
    mini.shpGuide->Height(ToSingle(guideHeight));
    mini.shpGuide->Width(ToSingle(guideWidth));

    stbTopoMain->PanelText(2, "Zoom: " + zoomText);
    mini.txtZoom->setText(QString::fromLatin1(zoomText.data(), static_cast<qsizetype>(zoomText.size())));
    mini.sdrZoom->setValue(zoom <= 50 ? CLng(zoom) : 50);

    DoEvents();
    // The window may have been closed while other events ran.
    if (!loaded_)
        return;
    DrawTerrain(FastMap, MapInfo, TopoColors, static_cast<float>(picMap->ScaleWidth()),
        static_cast<float>(picMap->ScaleHeight()));
}

void frmTopo::RenderObjects()
{
    if (!loaded_)
        return;
    DrawObjects(FastMap, MapInfo, sceneObjects(), gUnscaledItemColor, gScaledItemColor);
    shpZoomBox->Left(kParkedLeft);
    EmptyGrid();
}

void frmTopo::RenderGrid()
{
    if (!loaded_ || gGridShow != 1)
        return;
    DrawGrid(FastMap, MapInfo, gGridSpace, gGridColor, static_cast<float>(picMap->width()),
        static_cast<float>(picMap->height()));
}

void frmTopo::Redraw()
{
    RenderMain();
    RenderObjects();
    RenderGrid();
    if (loaded_)
        picMap->Refresh();
}

void frmTopo::ResetPic()
{
    MapInfo.Reset();
    Redraw();
}

void frmTopo::SetNewCords(int16_t X, int16_t Y)
{
    const double hx = (MapInfo.Xend() - MapInfo.XStart()) / 2;
    const double hy = (MapInfo.Yend() - MapInfo.YStart()) / 2;
    MapInfo.XStart(X - hx);
    MapInfo.YStart(Y - hy);
    MapInfo.Xend(X + hx);
    MapInfo.Yend(Y + hy);
    Redraw();
}

// The colours are read once per map, so zooming and panning never read the picture again.
void frmTopo::picTopo_Change()
{
    if (!loaded_)
        return;
    // The new picture has memory of its own; the old binding points into the one replaced.
    FastTopo.SetToPicBox(PicBoxOf(*picTopo));
    MapInfo.Reset();
    for (int x = 0; x < kMapCells; ++x) {
        for (int y = 0; y < kMapCells; ++y)
            TopoColors[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = picTopo->Point(x, y);
    }
    DoEvents();
    Redraw();
}

void frmTopo::picZoomIn_Click()
{
    ZoomBy(static_cast<float>(gZoomStep));
}

void frmTopo::picZoomOut_Click()
{
    ZoomBy(-static_cast<float>(gZoomStep));
}

void frmTopo::ZoomBy(float change)
{
    if (!loaded_)
        return;
    EmptyGrid();
    shpHot->Left(kParkedLeft);
    MapInfo.ZoomIn(PicBoxOf(*picMap), change);
    Redraw();
}

// Each handler goes by its own event's button and modifiers alone.
void frmTopo::picMap_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    if (!loaded_)
        return;
    placementRefused_ = false;
    if (Button == 2)
        SelectNearest(X, Y);
    else if (Button == 1 && Shift == 0)
        Place(X, Y);
    else if (Button == 4 || (Button == 1 && Shift == 1))
        PressZoomBox(X, Y);
}

void frmTopo::picMap_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    if (!loaded_)
        return;
    ShowPointer(X, Y);
    if (Button == 1 && Shift == 0 && !lineDirGuide->isHidden()) {
        lineDirGuide->X2(X);
        lineDirGuide->Y2(Y);
    }
    if (Button == 4 || (Button == 1 && Shift == 1))
        StretchZoomBox(X, Y);
}

void frmTopo::picMap_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    if (!loaded_)
        return;
    bool done = true;
    if (Button == 1 && Shift == 0)
        done = EndHeadingDrag(X, Y);
    else if (Button == 4 || (Button == 1 && Shift == 1))
        done = ReleaseZoomBox(X, Y);
    if (!done)
        ReleaseRecovery();
}

// Nothing is selected while no object is current (after start or Reset Objects);
// a press beyond every object's reach selects none and shows the template slot.
void frmTopo::SelectNearest(float X, float Y)
{
    if (gSelectedObject < 1)
        return;
    gSelectedObject = NearestObject(PointerGameX(MapInfo, X), PointerGameY(MapInfo, Y), sceneObjects());
    const VelkObject& selected = gObjects(gSelectedObject);
    shpHot->Left(ToSingle(MapInfo.MetresToViewX(selected.PosX()) - kMarkerHalf));
    shpHot->Top(ToSingle(RoundHalfEven(MapInfo.MetresToViewY(selected.PosY())) - kMarkerHalf));
    EmptyGrid();
    ShowInGrid(gSelectedObject);
    DoEvents();
}

// The new object takes the slot after the scene as it is, so options not set
// here keep what the slot held.
void frmTopo::Place(float X, float Y)
{
    if (gPlaceType < 1)
        return;
    if (gObjCount >= ObjectSlots::kLastSlot) {
        placementRefused_ = true;
        MsgBox(kFullListText, vbOKOnly + vbExclamation, kFullListTitle, this);
        return;
    }
    ++gObjCount;
    gSelectedObject = gObjCount;
    VelkObject& object = gObjects(gObjCount);
    object.TypeNum(gPlaceType);
    const GamePoint at = PlacementPosition(MapInfo, X, Y, gGridSnap == 1 ? SnapSpacing() : std::nullopt);
    object.PosX(at.X);
    object.PosY(at.Y);
    const VelkObject& palette = gObjects(0);
    object.ImageList(palette.ImageList());
    object.ImageIndex(palette.ImageIndex());
    DownX = PointerPixel(X);
    DownY = PointerPixel(Y);

    // With snapping the line starts at the snapped point, not at the pointer.
    const float x = ToSingle(MapInfo.MetresToViewX(at.X));
    const float y = ToSingle(MapInfo.MetresToViewY(at.Y));
    lineDirGuide->X1(x);
    lineDirGuide->X2(x);
    lineDirGuide->Y1(y);
    lineDirGuide->Y2(y);
    lineDirGuide->setVisible(true);
    EmptyGrid();
    DoEvents();
}

bool frmTopo::EndHeadingDrag(float X, float Y)
{
    if (gPlaceType < 1)
        return true;
    if (placementRefused_) {
        placementRefused_ = false;
        return true;
    }
    const auto heading = DragHeading(X - static_cast<float>(DownX), Y - static_cast<float>(DownY));
    if (!heading || gSelectedObject < 0 || gSelectedObject > ObjectSlots::kLastSlot)
        return false;
    gObjects(gSelectedObject).Direction(*heading);
    lineDirGuide->setVisible(false);
    RenderObjects();
    picMap->Refresh();
    ShowInGrid(gSelectedObject);
    DoEvents();
    return true;
}

// A release that cannot be carried out still ends the drag: the guide line
// goes, the objects are drawn and the current object is shown in the grid.
void frmTopo::ReleaseRecovery()
{
    lineDirGuide->setVisible(false);
    RenderObjects();
    picMap->Refresh();
    ShowInGrid(gSelectedObject);
    DoEvents();
}

void frmTopo::PressZoomBox(float X, float Y)
{
    shpZoomBox->Width(1);
    shpZoomBox->Height(1);
    shpZoomBox->Left(X);
    shpZoomBox->Top(Y);
    DownX = PointerPixel(X);
    DownY = PointerPixel(Y);
    shpZoomBox->setVisible(true);
}

void frmTopo::StretchZoomBox(float X, float Y)
{
    // The box reaches from the press point to the pointer, whichever way it lies.
    const auto span = [](float from, float to) {
        return to - from >= 0 ? std::pair { from, to - from } : std::pair { to, from - to };
    };
    const auto [left, width] = span(static_cast<float>(DownX), X);
    const auto [top, height] = span(static_cast<float>(DownY), Y);
    shpZoomBox->Left(left);
    shpZoomBox->Width(width);
    shpZoomBox->Top(top);
    shpZoomBox->Height(height);
}

bool frmTopo::ReleaseZoomBox(float X, float Y)
{
    shpZoomBox->setVisible(false);
    const auto view = FitZoomBox(
        MapInfo, DownX, DownY, X, Y, static_cast<float>(picMap->width()), static_cast<float>(picMap->height()));
    if (!view)
        return false;
    MapInfo.Multiplyer(view->Multiplyer);
    MapInfo.XStart(view->LeftColumn);
    MapInfo.YStart(view->TopRow);
    MapInfo.Xend(view->RightColumn);
    MapInfo.Yend(view->BottomRow);
    MapInfo.ZoomIn(PicBoxOf(*picMap), 0);
    Redraw();
    return true;
}

void frmTopo::ShowPointer(float X, float Y)
{
    stbTopoMain->PanelText(1, PointerReadOut(MapInfo, X, Y, gShowBmpCord == 1, LocaleDecimalPoint()));
}

void frmTopo::EmptyGrid()
{
    try {
        EmptyCreateObjectProps(propMain());
    } catch (const ComError& error) {
        reportGridFailure(error);
    }
}

void frmTopo::ShowInGrid(int16_t index)
{
    try {
        ShowCreateObjectProps(propMain(), index);
    } catch (const ComError& error) {
        reportGridFailure(error);
    }
}

void frmTopo::ReloadMapImage()
{
    const QImage image = picMap->Image();
    QImage reloaded;
    // The current folder is anyone's: a FIFO under the name must not stall the
    // window, and a link must not have the picture written over the file it names.
    QByteArray picture;
    QBuffer buffer(&picture);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP")) {
        const std::string_view written(picture.constData(), static_cast<std::size_t>(picture.size()));
        std::string bytes;
        if (ReplaceRegularFile(kScratchPicture, written) == 0
            && ReadRegularFile(kScratchPicture, bytes, written.size()) == 0)
            reloaded = BitmapPicture(bytes);
    }
    // A folder that cannot be written, or a file that does not read back as a
    // whole bitmap of the box's size, still leaves the box a bitmap of its own size.
    if (reloaded.isNull() || reloaded.size() != image.size())
        reloaded = image;
    picMap->Picture(reloaded);
}

// The read-out has all the room left of the zoom buttons; the zoom panel starts
// right of them and is as wide as the longest zoom text.
void frmTopo::LayOutStatusPanels()
{
    const QRect buttons = zoomInGeometry() | zoomOutGeometry();
    const int readOutLeft = stbTopoMain->PanelLeft(1);
    stbTopoMain->PanelWidth(1, buttons.left() - kPanelGap - readOutLeft);

    stbTopoMain->PanelLeft(2, buttons.right() + 1 + kPanelGap);
    const int frame = stbTopoMain->PanelWidth(2) - stbTopoMain->PanelTextWidth(2);
    stbTopoMain->PanelWidth(2, frame + widestZoomText(QFontMetrics(stbTopoMain->font())));
}

void frmTopo::AlignStatusBar()
{
    const int height = TwipsToPixels(kStatusBarHeight);
    stbTopoMain->setGeometry(0, this->height() - height, width(), height);
}

QWidget* frmTopo::OuterWindow()
{
    if (auto* outer = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return outer;
    return window();
}

void frmTopo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!loaded_)
        return;
    AlignStatusBar();
    Form_Resize();
}

// A window shown again after a load has the size it had, so no resize lays it out.
void frmTopo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (loaded_ && layoutPending_)
        Form_Resize();
}

void frmTopo::closeEvent(QCloseEvent* event)
{
    if (loaded_) {
        loaded_ = false;
        UnloadControls();
    }
    event->accept();
}

// Minimising and restoring change the window state without always changing the
// size, and each of them counts as a resize.
bool frmTopo::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        if (auto* outer = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            connect(outer, &QMdiSubWindow::windowStateChanged, this, &frmTopo::OuterStateChanged, Qt::UniqueConnection);
        }
    }
    return QWidget::event(event);
}

void frmTopo::OuterStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    if ((before ^ now) & Qt::WindowMinimized)
        Form_Resize();
}

} // namespace scrivala
