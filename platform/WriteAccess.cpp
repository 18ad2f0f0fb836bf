/*
 * Asks the kernel through faccessat with AT_EACCESS, and maps a missing path to 0.
 */
#include "platform/WriteAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace scrivala {

int OverwriteError(const std::string& path)
{
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
}

} // namespace scrivala
