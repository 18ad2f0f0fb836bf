#include "platform/PrivateFile.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace scrivala {

int CreatePrivateFile(
    const std::string& folder, const std::string& prefix, const std::string& suffix, std::string& path)
{
    path.clear();
    std::string name = folder + "/" + prefix + "XXXXXX" + suffix;
    // mkostemps opens with O_CREAT | O_EXCL and mode 0600: a name already taken,
    // by a link above all, is never followed but passed over for another.
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    path = std::move(name);
    return 0;
}

int RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

} // namespace scrivala
