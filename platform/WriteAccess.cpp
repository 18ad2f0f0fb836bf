#include "platform/WriteAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace scrivala {

int OverwriteError(const std::string& path)
{
    // Without O_TRUNC the open changes nothing; O_NONBLOCK keeps a fifo that took
    // the file's place from blocking the caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
}

} // namespace scrivala
