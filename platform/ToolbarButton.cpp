/*
 * A toolbar button whose picture is looked up in its toolbar's image list each time a picture
 * number is set.
 */
#include "platform/ToolbarButton.h"

#include "platform/ImageListControl.h"
#include "platform/QtText8.h"
#include "platform/ToolbarControl.h"

namespace scrivala {

ToolbarButton::ToolbarButton(ToolbarControl& toolbar, int16_t index, std::string tag, std::string toolTipText)
    : QToolButton(&toolbar)
    , toolbar_(toolbar)
    , index_(index)
    , tag_(std::move(tag))
    , toolTipText_(std::move(toolTipText))
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The tooltip text also serves as the accessible name.
    setToolTip(Text8ToQt(toolTipText_));
    setAccessibleName(toolTip());
}

void ToolbarButton::Image(int16_t picture)
{
    // The number is kept even while no list is bound, so ToolbarControl::ImageList can show the
    // picture once a list arrives.
    image_ = picture;
    const ImageListControl* list = toolbar_.ImageList();
    setIcon(list ? list->Icon(picture) : QIcon());
    // The icon size follows the list's picture size.
    if (list)
        setIconSize(QSize(list->ImageWidth(), list->ImageHeight()));
}

} // namespace scrivala
