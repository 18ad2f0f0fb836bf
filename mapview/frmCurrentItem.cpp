#include "mapview/frmCurrentItem.h"

#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"

namespace scrivala {

frmCurrentItem::frmCurrentItem()
    : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("Current"));
    setFixedSize(TwipsToPixels(990), TwipsToPixels(990));

    picItem = new PictureBox(this);
    picItem->setGeometry(TwipsRect(0, 0, 975, 975));
    // The pictures' see-through grey, so a picture sits on its own background.
    picItem->BackColor(0xC0C0C0);
}

frmCurrentItem::~frmCurrentItem() = default;

} // namespace scrivala
