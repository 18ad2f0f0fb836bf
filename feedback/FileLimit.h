#pragma once

// Keeps the feedback server's connections within the process's file descriptor
// limit. A server that runs out of descriptors cannot take a waiting connection
// from the system's queue, and must not find that out in the middle of serving.

#include <cstdint>

namespace scrivala {

// Connections read at once take at most half the descriptors: the other half is
// for those that wait their turn beside them.
inline constexpr int32_t kFilesPerConnection = 2;

// Descriptors kept for what the server opens besides its connections: standard
// streams, the database with its journal files, Qt's own, the watch on waiting
// connections, and a connection taken while the waiting one it replaces is ended.
inline constexpr int32_t kSpareFiles = 32;

// Raises the soft limit of open files to the hard limit, since connections beyond
// those read wait their turn holding a descriptor each, and returns how many
// connections read at once fit of `connections` (at least 1).
int32_t FitConnectionsToFileLimit(int32_t connections);

// How many connections, read or waiting, the limit of open files leaves room for
// beside the spare descriptors.
int64_t ConnectionsTheFileLimitAllows();

} // namespace scrivala
