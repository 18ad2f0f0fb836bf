#pragma once

#include <QObject>

#include <cstdint>

class QWidget;

namespace scrivala {

// Reports the pointer moves and size changes of a plain container control in the
// classic form, positions in twips like the window that holds it. The control
// follows the pointer even without a button held, and a press on it is kept by
// it, so the moves of a drag that starts there keep coming to it.
class ControlEvents : public QObject {
    Q_OBJECT

public:
    explicit ControlEvents(QWidget& control);

signals:
    // Button: the sum of the buttons held (1 left, 2 right, 4 middle); Shift: 1 Shift
    // + 2 Ctrl + 4 Alt held; X, Y: the pointer in twips from the control's corner.
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Resize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace scrivala
