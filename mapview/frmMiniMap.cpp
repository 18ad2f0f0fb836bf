#include "mapview/frmMiniMap.h"

#include "platform/PictureBox.h"
#include "platform/ShapeControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"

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

} // namespace

frmMiniMap::frmMiniMap(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Mini Map"));
    setFixedSize(TwipsToPixels(kInsideWidth), TwipsToPixels(kInsideHeight));

    picMiniMap = new PictureBox(this);
    picMiniMap->setGeometry(TwipsRect(0, 0, 2415, 2415));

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
}

frmMiniMap::~frmMiniMap() = default;

} // namespace scrivala
