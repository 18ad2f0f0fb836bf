#pragma once

// Reads back what the feedback server stored, byte for byte, for the tests.

#include "feedback/MessageSplitter.h"

#include <string>
#include <vector>

struct sqlite3;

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

// Runs the statements `sql` on the database at `path`, made when missing, as another
// program would; what SQLite said when they failed, empty when they ran.
std::string ExecuteSql(const std::string& path, const char* sql);

// A database written before the marks existed: the table of the first layout and
// one row in it, kFirstLayoutRow.
inline constexpr const char* kFirstLayoutDatabase = R"(
    CREATE TABLE submissions (
        id         INTEGER PRIMARY KEY,
        received   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
        type       TEXT NOT NULL,
        program_id TEXT NOT NULL,
        name       TEXT NOT NULL,
        email      TEXT NOT NULL,
        message    TEXT NOT NULL);
    INSERT INTO submissions (received, type, program_id, name, email, message)
        VALUES ('2026-01-02T03:04:05.678Z', 'Bug', 'OLDROW', 'Old', 'old@example.org', 'from before');)";
inline const Submission kFirstLayoutRow { "Bug", "OLDROW", "Old", "old@example.org", "from before" };

// Holds the write lock of the database at `path`, as another program writing to it
// would, until destroyed or released: the server's store then takes nothing.
class DatabaseLock {
public:
    explicit DatabaseLock(const std::string& path);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    bool Held() const { return held_; }
    void Release();

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

} // namespace scrivala
