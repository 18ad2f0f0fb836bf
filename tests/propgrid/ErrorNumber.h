#pragma once

#include "platform/ComError.h"

#include <functional>

namespace scrivala::test {

// The error number a call fails with, as the caller of an object sees it; 0 when it succeeds.
inline int ErrorNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ComError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace scrivala::test
