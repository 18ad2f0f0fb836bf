#include "feedback/SubmissionStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace scrivala {

namespace {

// The fields are stored as the bytes that arrived (8-bit text in the client's code
// page), without conversion; `received` is the time of storing, in UTC. The marks
// say how sure the server is of the fields (see PROTOCOL.md).
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS submissions (
    id           INTEGER PRIMARY KEY,
    received     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    type         TEXT NOT NULL,
    program_id   TEXT NOT NULL,
    name         TEXT NOT NULL,
    email        TEXT NOT NULL,
    message      TEXT NOT NULL,
    cut          INTEGER NOT NULL DEFAULT 0,
    possibly_cut INTEGER NOT NULL DEFAULT 0,
    split        INTEGER NOT NULL DEFAULT 1,
    unsplit      TEXT NOT NULL DEFAULT ''
))";

// The marks came after the first layout; a database from then gets them with the
// values that describe its rows: whole, split, and closed cleanly as far as known.
struct AddedColumn {
    const char* name;
    const char* definition;
};
constexpr AddedColumn kAddedColumns[] = {
    {"cut", "cut INTEGER NOT NULL DEFAULT 0"},
    {"possibly_cut", "possibly_cut INTEGER NOT NULL DEFAULT 0"},
    {"split", "split INTEGER NOT NULL DEFAULT 1"},
    {"unsplit", "unsplit TEXT NOT NULL DEFAULT ''"},
};

constexpr const char* kInsert = "INSERT INTO submissions (type, program_id, name, email, message, cut, "
                                "possibly_cut, split, unsplit) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

constexpr int kUnsplitParameter = 9;

// A database the server may only read would take requests and store none; and
// SQLite, opening it, would leave its -wal and -shm files behind owned by whoever
// ran the server, which keep the database's own user out later. So the files are
// checked before SQLite opens them: each that exists must be writable, and a new
// database needs a folder that takes it.
void checkWritable(const std::string& path)
{
    for (const char* suffix : { "", "-wal", "-shm" }) {
        const std::string file = path + suffix;
        if (::faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) == 0)
            continue;
        if (errno != ENOENT)
            throw StoreError("cannot write the database " + file + ": " + std::strerror(errno));
        if (*suffix == '\0') {
            const std::size_t slash = path.rfind('/');
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
            if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
                throw StoreError("cannot create the database " + path + " in its folder: " + std::strerror(errno));
        }
    }
}

} // namespace

SubmissionStore::SubmissionStore(const std::string& path, std::chrono::milliseconds busyTimeout)
{
    checkWritable(path);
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
        upgrade();
        if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK)
            raise("cannot prepare the insert");
    } catch (const StoreError& error) {
        sqlite3_close(db_);
        throw StoreError("cannot write the database " + path + ": " + error.what());
    }
}

// In one transaction, so that a second server opening the same file at the same
// moment waits and then finds the columns there.
void SubmissionStore::upgrade()
{
    exec("BEGIN IMMEDIATE");
    try {
        exec(kSchema);
        std::set<std::string> columns;
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA table_info(submissions)", -1, &info, nullptr) != SQLITE_OK)
            raise("cannot read the table's columns");
        while (sqlite3_step(info) == SQLITE_ROW)
            columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        sqlite3_finalize(info);
        for (const AddedColumn& column : kAddedColumns) {
            if (!columns.contains(column.name))
                exec(("ALTER TABLE submissions ADD COLUMN " + std::string(column.definition)).c_str());
        }
        // A write that changes nothing, committed: the store takes rows, or the
        // server does not start.
        sqlite3_stmt* version = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) != SQLITE_OK
            || sqlite3_step(version) != SQLITE_ROW) {
            sqlite3_finalize(version);
            raise("cannot read the database's version");
        }
        const int current = sqlite3_column_int(version, 0);
        sqlite3_finalize(version);
        exec(("PRAGMA user_version = " + std::to_string(current)).c_str());
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SubmissionStore::~SubmissionStore()
{
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

void SubmissionStore::Add(std::span<const ReceivedRequest> requests)
{
    const auto bindText = [this](int parameter, const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw StoreError("a field of the request is too long to store");
        if (sqlite3_bind_text(insert_, parameter, text.data(), static_cast<int>(text.size()), SQLITE_STATIC)
            != SQLITE_OK)
            raise("cannot bind a field");
    };
    const auto bindFlag = [this](int parameter, bool flag) {
        if (sqlite3_bind_int(insert_, parameter, flag ? 1 : 0) != SQLITE_OK)
            raise("cannot bind a mark");
    };
    exec("BEGIN IMMEDIATE");
    try {
        for (const ReceivedRequest& request : requests) {
            sqlite3_reset(insert_);
            for (int16_t k = 1; k <= kMessageCount; ++k)
                bindText(k, request.fields.Field(k));
            bindFlag(kMessageCount + 1, request.cut);
            bindFlag(kMessageCount + 2, request.possiblyCut);
            bindFlag(kMessageCount + 3, request.split);
            bindText(kUnsplitParameter, request.unsplit);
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
