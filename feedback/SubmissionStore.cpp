#include "feedback/SubmissionStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace scrivala {

namespace {

// The fields are stored as the bytes that arrived (8-bit text in the client's code
// page), without conversion; `received` is the time of storing, in UTC. The marks
// say how sure the server is of the fields (see PROTOCOL.md).
constexpr const char* kSchema = R"(
CREATE TABLE submissions (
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

// The columns of the first layout, in which the table began.
constexpr const char* kFirstColumns[] = { "id", "received", "type", "program_id", "name", "email", "message" };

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

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

// What the database holds: nothing yet, the table in one of the server's two
// layouts, or something else, which `foreign` then describes.
SubmissionStore::Layout SubmissionStore::layout(std::string& foreign)
{
    std::vector<std::string> objects;
    std::string kind;
    sqlite3_stmt* schema = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM sqlite_master", -1, &schema, nullptr) != SQLITE_OK)
        raise("cannot read the database's tables");
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(schema)) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
        objects.push_back(name);
        if (sqlite3_stricmp(name.c_str(), "submissions") == 0)
            kind = type;
    }
    sqlite3_finalize(schema);
    if (stepped != SQLITE_DONE)
        raise("cannot read the database's tables");
    if (objects.empty())
        return Layout::Empty;
    if (kind.empty()) {
        foreign = "it holds no table submissions, but " + joined(objects);
        return Layout::Foreign;
    }
    if (kind != "table") {
        foreign = "its submissions is a " + kind + ", not a table";
        return Layout::Foreign;
    }

    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA table_info(submissions)", -1, &info, nullptr) != SQLITE_OK)
        raise("cannot read the table's columns");
    while ((stepped = sqlite3_step(info)) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    sqlite3_finalize(info);
    if (stepped != SQLITE_DONE)
        raise("cannot read the table's columns");

    std::vector<std::string> first(std::begin(kFirstColumns), std::end(kFirstColumns));
    std::vector<std::string> present = first;
    for (const AddedColumn& column : kAddedColumns)
        present.emplace_back(column.name);
    const std::set<std::string> has(columns.begin(), columns.end());
    const auto exactly = [&](const std::vector<std::string>& layout) {
        return has == std::set<std::string>(layout.begin(), layout.end());
    };
    if (exactly(present))
        return Layout::Present;
    if (exactly(first))
        return Layout::First;

    // Told against the first layout when the table holds none of the marks.
    const bool anyMark = std::any_of(std::begin(kAddedColumns), std::end(kAddedColumns),
        [&](const AddedColumn& column) { return has.contains(column.name); });
    const std::vector<std::string>& nearest = anyMark ? present : first;
    std::vector<std::string> lacking;
    std::copy_if(nearest.begin(), nearest.end(), std::back_inserter(lacking),
        [&](const std::string& name) { return !has.contains(name); });
    std::vector<std::string> unknown;
    std::copy_if(columns.begin(), columns.end(), std::back_inserter(unknown),
        [&](const std::string& name) { return std::find(nearest.begin(), nearest.end(), name) == nearest.end(); });
    const auto theColumns = [](const std::vector<std::string>& names) {
        return (names.size() > 1 ? "the columns " : "the column ") + joined(names);
    };
    foreign = "its table submissions";
    if (!lacking.empty())
        foreign += " lacks " + theColumns(lacking);
    if (!unknown.empty())
        foreign +=
            (lacking.empty() ? " has " : " and has ") + theColumns(unknown) + ", which the server does not write";
    return Layout::Foreign;
}

SubmissionStore::SubmissionStore(const std::string& path, std::chrono::milliseconds busyTimeout)
{
    checkWritable(path);
    const int opened = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        sqlite3_close(db_);
        throw StoreError("cannot open the database " + path + ": " + why);
    }
    std::string foreign;
    try {
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
        foreign = upgrade();
        if (foreign.empty()) {
            exec("PRAGMA journal_mode=WAL");
            exec("PRAGMA synchronous=FULL");
            if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK)
                raise("cannot prepare the insert");
        }
    } catch (const StoreError& error) {
        sqlite3_close(db_);
        throw StoreError("cannot write the database " + path + ": " + error.what());
    }
    if (!foreign.empty()) {
        sqlite3_close(db_);
        throw StoreError("the database " + path + " is not a feedback database: " + foreign);
    }
}

// In one transaction, so that a second server opening the same file at the same
// moment waits and then finds the columns there. The layout is read under the
// lock, before anything is written: a database of another program is left as it
// was, its journal mode too (which is why the switch to write-ahead logging comes
// after this), and what it is instead is returned.
std::string SubmissionStore::upgrade()
{
    exec("BEGIN IMMEDIATE");
    try {
        std::string foreign;
        switch (layout(foreign)) {
        case Layout::Empty:
            exec(kSchema);
            break;
        case Layout::First:
            for (const AddedColumn& column : kAddedColumns)
                exec(("ALTER TABLE submissions ADD COLUMN " + std::string(column.definition)).c_str());
            break;
        case Layout::Present:
            break;
        case Layout::Foreign:
            exec("ROLLBACK");
            return foreign;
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
        return {};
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
