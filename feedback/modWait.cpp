#include "feedback/modWait.h"

#include "platform/Dialogs.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace scrivala {

void Wait(float sngSeconds)
{
    using Clock = std::chrono::steady_clock;
    if (!std::isfinite(sngSeconds) || sngSeconds < 0) {
        DoEvents();
        return;
    }
    const auto start = Clock::now();
    const std::chrono::duration<double> span(sngSeconds);
    // Rather than spin, sleep in an event loop until the pause is over; it wakes
    // for every event, so the pause behaves as a loop that processes events.
    QEventLoop loop;
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    QObject::connect(&alarm, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (auto passed = Clock::now() - start; passed <= span; passed = Clock::now() - start) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(span - passed);
        alarm.start(std::max(left, std::chrono::milliseconds(1)));
        loop.exec();
    }
}

} // namespace scrivala
