/*
 * Keeps one replaceable end handler in a function-local static. EndProgram calls it when it is
 * set, or else leaves the Qt event loop with exit code 0.
 */
#include "platform/EndProgram.h"

#include <QCoreApplication>

namespace scrivala {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void EndProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    QCoreApplication::exit(0);
}

void SetEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

} // namespace scrivala
