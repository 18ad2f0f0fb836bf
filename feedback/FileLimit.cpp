/*
 * Sizes the server's connection count to the limit of open files, first trying to raise the soft
 * limit toward the hard one, and reports how many connections the current limit leaves room for.
 */
#include "feedback/FileLimit.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace scrivala {

int32_t FitConnectionsToFileLimit(int32_t connections)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return connections;
    const rlim_t wanted = static_cast<rlim_t>(connections) * kFilesPerConnection + kSpareFiles;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        // With no hard ceiling the soft limit rises only to what is wanted, never below where it
        // was.
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? std::max(wanted, limit.rlim_cur) : limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted)
        return connections;
    if (limit.rlim_cur < static_cast<rlim_t>(kSpareFiles + kFilesPerConnection))
        return 1;
    // With a soft limit of 100: (100 - 32) / 2 = 34 connections read at once.
    return static_cast<int32_t>((limit.rlim_cur - kSpareFiles) / kFilesPerConnection);
}

int64_t ConnectionsTheFileLimitAllows()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int64_t>::max();
    return std::max<int64_t>(1, static_cast<int64_t>(limit.rlim_cur) - kSpareFiles);
}

} // namespace scrivala
