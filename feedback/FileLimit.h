#pragma once

// Keeps the feedback server's connections within the process's file descriptor
// limit. A server that runs out of descriptors cannot even accept a connection to
// refuse it, and Qt then polls the listening socket in a busy loop until one is free.

#include <cstdint>

namespace scrivala {

// Descriptors kept for what the server opens besides its connections: standard
// streams, the database with its journal files, Qt's own, and the one a connection
// beyond the limit takes until it is refused.
inline constexpr int32_t kSpareFiles = 32;

// Raises the soft limit of open files towards the hard limit as far as `connections`
// need, and returns how many connections fit (at least 1).
int32_t FitConnectionsToFileLimit(int32_t connections);

} // namespace scrivala
