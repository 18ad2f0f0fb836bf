#pragma once

#include <string>

namespace scrivala {

// Whether this process may write the file at `path` in place: 0 when it may or
// when nothing is there yet (creating a file is a matter of its folder), else
// the error an open for writing gives, such as EACCES or EROFS.
//
// Writers that replace a file through a temporary file and a rename need the
// folder's permission only, so they ask this first: a file the user may not
// write must stay as it is. The kernel's own check on an open is the one that
// counts the effective user and groups, access control lists, read-only mounts,
// immutable files and root's right to write any file, which access() and a look
// at the mode bits each get wrong in some case.
int OverwriteError(const std::string& path);

} // namespace scrivala
