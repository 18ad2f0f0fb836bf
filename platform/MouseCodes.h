#pragma once

#include <Qt>

#include <cstdint>

namespace scrivala {

// The classic codes of mouse events: a button that changed (1 left, 2 right,
// 4 middle, 0 for any other), the sum of the buttons held, and the sum of the
// modifier keys held (1 Shift, 2 Ctrl, 4 Alt).
int16_t MouseButtonCode(Qt::MouseButton button);
int16_t MouseButtonsHeld(Qt::MouseButtons buttons);
int16_t ShiftCode(Qt::KeyboardModifiers modifiers);

} // namespace scrivala
