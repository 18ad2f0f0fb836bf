#pragma once

// Reads back what the feedback server stored, byte for byte, for the tests.

#include "feedback/MessageSplitter.h"

#include <string>
#include <vector>

namespace scrivala {

// The requests of the database at `path` in the order they were stored; empty when
// the database or its table does not exist yet.
std::vector<Submission> StoredRequests(const std::string& path);
// The same with the marks of each row.
std::vector<ReceivedRequest> StoredRows(const std::string& path);
// How many rows the database at `path` holds.
std::size_t StoredCount(const std::string& path);
// The rows of `select` on the database at `path`, each column as text.
std::vector<std::vector<std::string>> QueryStored(const std::string& path, const char* select);

} // namespace scrivala
