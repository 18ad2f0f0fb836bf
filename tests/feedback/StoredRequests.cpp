/*
 * Reads the feedback database through the SQLite C API for the tests. query opens an existing file
 * read-write, waits up to 2 s for a lock, and hands each row to a callback. StoredRows,
 * StoredCount and QueryStored are built on query, and StoredRequests is built on StoredRows.
 * ExecuteSql runs SQL statements and creates the file when it is missing. DatabaseLock holds an
 * open write transaction on a connection of its own. A database that cannot be opened or queried
 * yields empty results rather than errors.
 */
#include "tests/feedback/StoredRequests.h"

#include <sqlite3.h>

namespace scrivala {

namespace {

std::string column(sqlite3_stmt* row, int index)
{
    // Reading as a blob returns the bytes unchanged, NULs included. The size is asked for after
    // the blob, and a NULL or empty value gives a null pointer and so an empty string.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, index));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, index));
    return bytes ? std::string(bytes, size) : std::string();
}

// Runs `select` and hands each row to `take`.
template <typename Take>
void query(const std::string& path, const char* select, Take take)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is not created, so a test that reads before the
    // server writes gets nothing and leaves no empty file. The handle is closed even on failure,
    // because open may still return one.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    // Waits up to 2 s for a lock the server holds while writing, rather than failing at once.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    // When preparing fails, for example because the table does not exist yet, no rows are
    // returned. Stepping stops at the end or at the first error, and the rows taken before it are
    // kept.
    if (sqlite3_prepare_v2(db, select, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            take(statement);
    }
    // finalize accepts the null statement left by a failed prepare.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

} // namespace

std::string ExecuteSql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::string said;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // sqlite3_open creates the file when it is missing.
        said = db ? sqlite3_errmsg(db) : "cannot open " + path;
    } else if (char* error = nullptr; sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        said = error ? error : "failed";
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return said;
}

std::vector<ReceivedRequest> StoredRows(const std::string& path)
{
    std::vector<ReceivedRequest> rows;
    query(path,
          "SELECT type, program_id, name, email, message, cut, possibly_cut, split, unsplit FROM submissions "
          "ORDER BY id",
          [&](sqlite3_stmt* select) {
              ReceivedRequest& row = rows.emplace_back();
              // Field k comes from column k - 1, so the message columns come first in the SELECT,
              // in field order, and the marks follow in columns 5 to 8.
              for (int16_t k = 1; k <= kMessageCount; ++k)
                  row.fields.Field(k) = column(select, k - 1);
              row.cut = sqlite3_column_int(select, 5) != 0;
              row.possiblyCut = sqlite3_column_int(select, 6) != 0;
              row.split = sqlite3_column_int(select, 7) != 0;
              row.unsplit = column(select, 8);
          });
    return rows;
}

std::size_t StoredCount(const std::string& path)
{
    std::size_t count = 0;
    query(path, "SELECT count(*) FROM submissions",
          [&](sqlite3_stmt* select) { count = static_cast<std::size_t>(sqlite3_column_int64(select, 0)); });
    return count;
}

std::vector<std::vector<std::string>> QueryStored(const std::string& path, const char* select)
{
    std::vector<std::vector<std::string>> rows;
    query(path, select, [&](sqlite3_stmt* statement) {
        std::vector<std::string>& row = rows.emplace_back();
        // Every column is read as a blob, so an integer comes back as its decimal text.
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.push_back(column(statement, i));
    });
    return rows;
}

DatabaseLock::DatabaseLock(const std::string& path)
{
    // When opening fails, held_ stays false; the destructor still closes any handle that open
    // returned.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return;
    sqlite3_busy_timeout(db_, 5000);
    // BEGIN IMMEDIATE takes the write lock at once, waiting up to 5 s for it; readers can go on
    // reading.
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

DatabaseLock::~DatabaseLock()
{
    Release();
    sqlite3_close(db_);
    db_ = nullptr;
}

void DatabaseLock::Release()
{
    // Rolls back, so the lock writes nothing. Clearing held_ keeps a second Release, or the
    // destructor, from rolling back again.
    if (held_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
}

std::vector<Submission> StoredRequests(const std::string& path)
{
    std::vector<Submission> requests;
    // Moves the fields out of each row and drops the marks.
    for (ReceivedRequest& row : StoredRows(path))
        requests.push_back(std::move(row.fields));
    return requests;
}

} // namespace scrivala
