#pragma once

#include <QWidget>

namespace scrivala {

// Keeps a window above all other windows (on) or lets others cover it again
// (off), through the window system's stay-on-top hint. The window keeps its
// place and size and is shown, also when it was hidden.
void SetAlwaysOnTop(QWidget& window, bool on);

// The same for the window with this handle; a handle of no window of the
// program does nothing.
void SetAlwaysOnTop(WId window, bool on);

} // namespace scrivala
