#include "tests/feedback/StoredRequests.h"

#include <sqlite3.h>

namespace scrivala {

std::vector<Submission> StoredRequests(const std::string& path)
{
    std::vector<Submission> requests;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return requests;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, program_id, name, email, message FROM submissions ORDER BY id", -1,
                           &select, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            Submission& request = requests.emplace_back();
            for (int16_t k = 1; k <= kMessageCount; ++k) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, k - 1));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, k - 1));
                request.Field(k) = bytes ? std::string(bytes, size) : std::string();
            }
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return requests;
}

} // namespace scrivala
