#include "shell/modAlwaysOnTop.h"

namespace scrivala {

// Changing a window's flags takes it off the screen, so its place is put back
// before it is shown again.
void SetAlwaysOnTop(QWidget& window, bool on)
{
    const QPoint place = window.pos();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window.move(place);
    window.show();
}

void SetAlwaysOnTop(WId window, bool on)
{
    if (QWidget* found = QWidget::find(window))
        SetAlwaysOnTop(*found, on);
}

} // namespace scrivala
