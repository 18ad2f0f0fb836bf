/*
 * An event filter owned by the control widget, as its QObject parent. It turns that widget's mouse
 * moves into signals with twips positions and passes on its resizes.
 */
#include "platform/ControlEvents.h"

#include "platform/MouseCodes.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QWidget>

namespace scrivala {

ControlEvents::ControlEvents(QWidget& control)
    : QObject(&control)
{
    control.setMouseTracking(true);
    control.installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Pixel positions are scaled to twips by kTwipsPerPixel before being reported.
        const QPointF at = mouse->position() * kTwipsPerPixel;
        emit MouseMove(MouseButtonsHeld(mouse->buttons()), ShiftCode(mouse->modifiers()), float(at.x()), float(at.y()));
        return true;
    }
    // Returning true consumes the button events, so the widget itself never sees them.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::Resize:
        // Returning false lets the widget still handle its own resize.
        emit Resize();
        return false;
    default:
        return false;
    }
}

} // namespace scrivala
