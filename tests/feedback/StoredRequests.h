#pragma once

// Reads back what the feedback server stored, byte for byte, for the tests.

#include "feedback/FeedbackProtocol.h"

#include <string>
#include <vector>

namespace scrivala {

// The requests of the database at `path` in the order they were stored; empty when
// the database or its table does not exist yet.
std::vector<Submission> StoredRequests(const std::string& path);

} // namespace scrivala
