/*
 * Maps Qt mouse buttons and keyboard modifiers onto small integer codes: one code for the single
 * button that changed, a bit sum for the buttons held and a bit sum for Shift, Ctrl and Alt.
 */
#include "platform/MouseCodes.h"

namespace scrivala {

int16_t MouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Each held button adds its own bit, so left and middle held together give 1 | 4 = 5; any other
// held button adds nothing.
int16_t MouseButtonsHeld(Qt::MouseButtons buttons)
{
    int16_t held = 0;
    if (buttons & Qt::LeftButton)
        held |= 1;
    if (buttons & Qt::RightButton)
        held |= 2;
    if (buttons & Qt::MiddleButton)
        held |= 4;
    return held;
}

int16_t ShiftCode(Qt::KeyboardModifiers modifiers)
{
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

} // namespace scrivala
