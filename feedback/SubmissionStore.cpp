#include "feedback/SubmissionStore.h"

#include <sqlite3.h>

#include <limits>

namespace scrivala {

namespace {

// The fields are stored as the bytes that arrived (8-bit text in the client's code
// page), without conversion; `received` is the time of storing, in UTC.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS submissions (
    id         INTEGER PRIMARY KEY,
    received   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    type       TEXT NOT NULL,
    program_id TEXT NOT NULL,
    name       TEXT NOT NULL,
    email      TEXT NOT NULL,
    message    TEXT NOT NULL
))";

constexpr const char* kInsert
    = "INSERT INTO submissions (type, program_id, name, email, message) VALUES (?1, ?2, ?3, ?4, ?5)";

} // namespace

SubmissionStore::SubmissionStore(const std::string& path, std::chrono::milliseconds busyTimeout)
{
    const int opened = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        sqlite3_close(db_);
        throw StoreError("cannot open the database " + path + ": " + why);
    }
    try {
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec(kSchema);
        if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK)
            raise("cannot prepare the insert");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SubmissionStore::~SubmissionStore()
{
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

void SubmissionStore::Add(std::span<const Submission> submissions)
{
    exec("BEGIN IMMEDIATE");
    try {
        for (const Submission& submission : submissions) {
            sqlite3_reset(insert_);
            for (int16_t k = 1; k <= kMessageCount; ++k) {
                const std::string& field = submission.Field(k);
                if (field.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
                    throw StoreError("a field of the request is too long to store");
                if (sqlite3_bind_text(insert_, k, field.data(), static_cast<int>(field.size()), SQLITE_STATIC)
                    != SQLITE_OK)
                    raise("cannot bind a field");
            }
            if (sqlite3_step(insert_) != SQLITE_DONE)
                raise("cannot store a request");
        }
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        exec("COMMIT");
    } catch (...) {
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SubmissionStore::exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raise(sql);
}

void SubmissionStore::raise(const std::string& what)
{
    throw StoreError(what + ": " + sqlite3_errmsg(db_));
}

} // namespace scrivala
