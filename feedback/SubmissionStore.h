#pragma once

// The feedback server's database: one SQLite file with a row per request. It is
// written in WAL mode with a full sync at every commit, so what Add has stored
// survives the server process dying and the machine losing power.

#include "feedback/MessageSplitter.h"

#include <chrono>
#include <span>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace scrivala {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SubmissionStore {
public:
    // Opens the database, creating the file and its table when missing and adding the
    // columns a database of the first layout lacks, its rows kept. A database whose
    // tables are in neither layout is another program's: it is refused before
    // anything is written to it. Another writer's lock is waited for up to
    // `busyTimeout`. Throws StoreError.
    explicit SubmissionStore(const std::string& path,
                             std::chrono::milliseconds busyTimeout = std::chrono::seconds(5));
    ~SubmissionStore();
    SubmissionStore(const SubmissionStore&) = delete;
    SubmissionStore& operator=(const SubmissionStore&) = delete;

    // Stores the requests in one transaction: all of them or, when it throws
    // StoreError, none.
    void Add(std::span<const ReceivedRequest> requests);

private:
    enum class Layout { Empty, First, Present, Foreign };

    Layout layout(std::string& foreign);
    std::string upgrade();
    void exec(const char* sql);
    [[noreturn]] void raise(const std::string& what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

} // namespace scrivala
