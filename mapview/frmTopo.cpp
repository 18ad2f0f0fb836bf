#include "mapview/frmTopo.h"

#include "mapview/PicBoxOf.h"
#include "platform/LineControl.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/ShapeControl.h"
#include "platform/StatusBarControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/modUserSettings.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace scrivala {

namespace {

// The design inside of the window and the smallest outer size it keeps, in twips.
constexpr int kDesignInsideWidth = 9165;
constexpr int kDesignInsideHeight = 5805;
constexpr int kMinimumOuterWidth = 4770;
constexpr int kMinimumOuterHeight = 1635;
constexpr int kStatusBarHeight = 285;
constexpr int kStatusPanelWidth = 1440;

const char* const kScratchPicture = "Construct.bmp";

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

// The controls with their design geometry; later ones lie over earlier ones, so
// the zoom buttons and the scroll bar stay above the status bar they share the
// bottom strip with.
void frmTopo::CreateControls()
{
    picMap = new PictureBox(this);
    picMap->setGeometry(TwipsRect(0, 0, 7335, 5490));
    picMap->BackColor(0xFFFFFF);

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
    picTopo->setVisible(false);

    stbTopoMain = new StatusBarControl(this, 2, TwipsToPixels(kStatusPanelWidth));
    stbTopoMain->PanelText(1, "Coordinates");
    stbTopoMain->PanelText(2, "Zoom: ");
    stbTopoMain->PanelToolTipText(2, "Zoom Factor");
    AlignStatusBar();

    scrVert = new QScrollBar(Qt::Vertical, this);
    scrVert->setGeometry(TwipsRect(7350, -15, 255, 5520));
    scrHoriz = new QScrollBar(Qt::Horizontal, this);
    scrHoriz->setGeometry(TwipsRect(3660, 5520, 3690, 255));

    picZoomIn = zoomButton(this, TwipsRect(3450, 5505, 135, 135), true);
    picZoomOut = zoomButton(this, TwipsRect(3450, 5625, 135, 135), false);

    connect(picMap, &PictureBox::Click, this, &frmTopo::picMap_Click);
    connect(picMap, &PictureBox::KeyPress, this, &frmTopo::picMap_KeyPress);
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

void frmTopo::ReloadMapImage()
{
    const QImage image = picMap->Image();
    QImage reloaded;
    if (image.save(QString::fromLatin1(kScratchPicture), "BMP"))
        reloaded.load(QString::fromLatin1(kScratchPicture), "BMP");
    // A folder that cannot be written, or a file that does not read back as what
    // was written, still leaves the box a bitmap of its own size.
    if (reloaded.isNull() || reloaded.size() != image.size())
        reloaded = image;
    picMap->Picture(reloaded);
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
