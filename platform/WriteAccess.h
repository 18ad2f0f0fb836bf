#pragma once

#include <string>

namespace scrivala {

// Whether this process may write the file at `path` in place: 0 when it may or
// when nothing is there yet (creating a file is a matter of its folder), else
// the error the kernel gives, such as EACCES, EPERM or EROFS.
//
// Writers that replace a file through a temporary file and a rename need the
// folder's permission only, so they ask this first: a file the user may not
// write must stay as it is. The kernel answers for the effective user and
// groups, and counts access control lists, read-only mounts, immutable files
// and root's right to write any file, which a look at the mode bits gets wrong
// in some case. The question opens nothing, so a program watching the file sees
// no write that never happened.
int OverwriteError(const std::string& path);

} // namespace scrivala
