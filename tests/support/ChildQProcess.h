#pragma once

// A program a test starts through QProcess ends with the test process, however
// that ends (TestProcess.h).

#include "tests/support/TestProcess.h"

#include <QProcess>

#include <functional>
#include <utility>

#include <unistd.h>

namespace scrivala::test {

// Makes every start of `process` end with this process. `inChild`, when given,
// runs in the child first; like the rest it must keep to async-signal-safe calls.
inline void EndWithThisProcess(QProcess& process, std::function<void()> inChild = {})
{
    process.setChildProcessModifier([parent = ::getpid(), inChild = std::move(inChild)] {
        if (inChild)
            inChild();
        EndWithParent(parent);
    });
}

} // namespace scrivala::test
