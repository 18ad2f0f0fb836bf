#pragma once

#include <string>

namespace scrivala {

// Creates a new, empty file in `folder` that only this user may read or write
// (mode 0600), named `prefix`, six random characters and `suffix`. The name is
// taken only when nothing is there: an existing file, a symbolic link (dangling
// or not) or a FIFO at the chosen name is never opened, so nobody can steer the
// file elsewhere or make the call wait. Returns 0 and the file's path in `path`,
// or the errno of the failure with `path` empty.
int CreatePrivateFile(
    const std::string& folder, const std::string& prefix, const std::string& suffix, std::string& path);

// Removes the file at `path`, a symbolic link being removed itself and never
// followed; 0 or the errno (ENOENT when nothing was there).
int RemoveFile(const std::string& path);

} // namespace scrivala
