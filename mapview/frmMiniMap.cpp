#include "mapview/frmMiniMap.h"

#include "mapview/frmTopo.h"
#include "mapview/modMapMouse.h"
#include "platform/Dialogs.h"
#include "platform/FitCaption.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/ShapeControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/Forms.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace scrivala {

namespace {

// Design inside of the window, in twips.
constexpr int kInsideWidth = 2415;
constexpr int kInsideHeight = 3165;
// Red 192, green 0, blue 0.
constexpr uint32_t kGuideColor = 0x0000C0;
// Between the zoom caption and its text box.
constexpr int kCaptionGap = 2;

} // namespace

frmMiniMap::frmMiniMap(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Mini Map"));
    setFixedSize(TwipsToPixels(kInsideWidth), TwipsToPixels(kInsideHeight));

    picMiniMap = new PictureBox(this);
    picMiniMap->setGeometry(TwipsRect(0, 0, 2415, 2415));
    connect(picMiniMap, &PictureBox::MouseUp, this, &frmMiniMap::picMiniMap_MouseUp);

    shpGuide = new ShapeControl(picMiniMap, ShapeControl::Rectangle);
    shpGuide->BorderColor(kGuideColor);

    sdrZoom = new QSlider(Qt::Horizontal, this);
    sdrZoom->setGeometry(TwipsRect(0, 2400, 2415, 225));
    sdrZoom->setRange(0, 50);

    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(TwipsRect(360, 2760, 1815, 375));
    Frame1->setFlat(true);
    Label1 = new QLabel(QStringLiteral("Zoom:"), Frame1);
    Label1->setGeometry(TwipsRect(0, 45, 495, 255));
    txtZoom = new QLineEdit(Frame1);
    txtZoom->setGeometry(TwipsRect(480, 0, 1215, 285));
    FitZoomCaption();
}

// The design leaves the caption less room than the window's font needs: the label
// grows to its caption and the text box starts after it, keeping within the frame.
void frmMiniMap::FitZoomCaption()
{
    FitCaption(*Label1, *txtZoom, kCaptionGap, Frame1->width() - 1);
}

frmMiniMap::~frmMiniMap() = default;

void frmMiniMap::Show()
{
    show();
}

void frmMiniMap::Hide()
{
    hide();
}

void frmMiniMap::Form_Unload(int16_t& Cancel)
{
    Cancel = 1;
    Hide();
    emit Closed();
}

// The box moves under the pointer first and shows there while the map window
// redraws; the redraw then puts it on the range the map could be centred on.
// A release outside the picture, after a press inside it, is taken at the
// nearest cell of the map, so the range stays within it.
void frmMiniMap::picMiniMap_MouseUp(int16_t, int16_t, float X, float Y)
{
    const float x = MiniMapCell(X);
    const float y = MiniMapCell(Y);
    shpGuide->Left(x - shpGuide->Width() / 2);
    shpGuide->Top(y - shpGuide->Height() / 2);
    DoEvents();
    Forms::Topo().SetNewCords(CInt(x), CInt(y));
}

void frmMiniMap::closeEvent(QCloseEvent* event)
{
    int16_t cancel = 0;
    Form_Unload(cancel);
    event->setAccepted(cancel == 0);
}

} // namespace scrivala
