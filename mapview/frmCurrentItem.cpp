/*
 * Builds the fixed-size tool window with its picture box and tracks whether it is loaded. Load
 * clears the picture, Unload emits Closed and hides the window, and a close from the window system
 * goes through Unload.
 */
#include "mapview/frmCurrentItem.h"

#include "platform/PictureBox.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"

#include <QCloseEvent>

namespace scrivala {

frmCurrentItem::frmCurrentItem()
    : QWidget(nullptr, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Current"));
    setFixedSize(TwipsToPixels(990), TwipsToPixels(990));

    picItem = new PictureBox(this);
    picItem->setGeometry(TwipsRect(0, 0, 975, 975));
    // The pictures' see-through grey, so a picture sits on its own background.
    picItem->BackColor(0xC0C0C0);
}

frmCurrentItem::~frmCurrentItem() = default;

void frmCurrentItem::Load()
{
    if (loaded_)
        return;
    // Loading starts with an empty picture, so a picture shown before an unload does not come
    // back.
    picItem->Picture(QImage());
    loaded_ = true;
}

void frmCurrentItem::Show()
{
    Load();
    show();
}

void frmCurrentItem::Unload()
{
    if (!loaded_)
        return;
    Form_Unload();
    loaded_ = false;
    hide();
}

void frmCurrentItem::Form_Unload()
{
    emit Closed();
}

void frmCurrentItem::closeEvent(QCloseEvent* event)
{
    Unload();
    event->accept();
}

} // namespace scrivala
