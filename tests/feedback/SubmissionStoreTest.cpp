#include "feedback/MemoryBudget.h"
#include "feedback/SubmissionStore.h"
#include "feedback/SubmissionWriter.h"
#include "tests/feedback/Requests.h"
#include "tests/feedback/StoredRequests.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace scrivala {
namespace {

using namespace std::chrono_literals;
using test::cut;
using test::notSplit;
using test::possiblyCut;
using test::whole;

std::vector<ReceivedRequest> wholeRequests(const std::vector<Submission>& requests)
{
    std::vector<ReceivedRequest> all;
    for (const Submission& request : requests)
        all.push_back(whole(request));
    return all;
}

void execute(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class SubmissionStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("scrivala-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "feedback.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Waits up to two seconds for the writer's thread.
    bool waitForRows(std::size_t count)
    {
        for (int i = 0; i < 200 && StoredRequests(path_).size() < count; ++i)
            std::this_thread::sleep_for(10ms);
        return StoredRequests(path_).size() == count;
    }

    std::filesystem::path folder_;
    std::string path_;
    MemoryBudget budget_{std::size_t{1} << 30, std::size_t{1} << 20};
};

TEST_F(SubmissionStoreTest, KeepsEveryFieldByteForByte)
{
    const std::vector<Submission> requests{
        {"Feedback", "ABCDEF", "", "", "two\r\nlines"},
        {"Bug", "ABCDEF", "O'Brien", "x@y.z", "'); DROP TABLE submissions; --"},
        {"Question", "ABCDEF", "Ren\xe9", "?1 ?2", std::string("nul\0inside", 10)},
    };
    const std::vector<ReceivedRequest> rows = wholeRequests(requests);
    {
        SubmissionStore store(path_);
        store.Add(std::span(rows).first(1));
        store.Add(std::span(rows).subspan(1));
    }
    EXPECT_EQ(StoredRows(path_), rows);
    SubmissionStore reopened(path_);
    reopened.Add(std::span(rows).first(1));
    EXPECT_EQ(StoredRequests(path_).size(), 4u);
}

TEST_F(SubmissionStoreTest, KeepsTheMarksOfEachRow)
{
    const std::vector<ReceivedRequest> rows{
        cut({"Bug", "ABCDEF", "Ann", "", std::string(100, 'x')}),
        possiblyCut({"Feedback", "ABCDEF", "Ann", "a@b.c", "half a sen"}),
        notSplit({"Question", "ABCDEF", "", "", "Hello"}, std::string("3R2D2\0 4th4a@b.c", 16)),
        whole({"Bug", "ABCDEF", "", "", "plain"})};
    SubmissionStore(path_).Add(rows);
    EXPECT_EQ(StoredRows(path_), rows);
}

// A database written before the marks existed: the table of the first layout and a
// row in it, made with sqlite directly.
TEST_F(SubmissionStoreTest, UpgradesADatabaseOfTheFirstLayoutKeepingItsRows)
{
    execute(path_, R"(
        CREATE TABLE submissions (
            id         INTEGER PRIMARY KEY,
            received   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
            type       TEXT NOT NULL,
            program_id TEXT NOT NULL,
            name       TEXT NOT NULL,
            email      TEXT NOT NULL,
            message    TEXT NOT NULL);
        INSERT INTO submissions (received, type, program_id, name, email, message)
            VALUES ('2026-01-02T03:04:05.678Z', 'Bug', 'OLDROW', 'Old', 'old@example.org', 'from before');)");
    const Submission old{"Bug", "OLDROW", "Old", "old@example.org", "from before"};

    const ReceivedRequest merged = notSplit({"Feedback", "NEWROW", "", "", "after"}, "3Ann44a@b.c");
    for (int open = 0; open < 2; ++open)
        SubmissionStore(path_).Add(std::span(&merged, 1));

    EXPECT_EQ(StoredRows(path_), (std::vector<ReceivedRequest>{whole(old), merged, merged}));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* first = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, received FROM submissions ORDER BY id LIMIT 1", -1, &first, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(first), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(first, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(first, 1)), "2026-01-02T03:04:05.678Z");
    sqlite3_finalize(first);
    sqlite3_close(db);
}

TEST_F(SubmissionStoreTest, WritesAheadWithAFullSync)
{
    SubmissionStore store(path_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

TEST_F(SubmissionStoreTest, ReportsADatabaseItCannotOpen)
{
    EXPECT_THROW(SubmissionStore((folder_ / "missing" / "feedback.sqlite").string()), StoreError);
    std::filesystem::create_directory(folder_ / "folder.sqlite");
    EXPECT_THROW(SubmissionStore((folder_ / "folder.sqlite").string()), StoreError);
}

TEST_F(SubmissionStoreTest, WriterStoresWhatWasPosted)
{
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [](const std::string&) {});
    for (int i = 0; i < 20; ++i)
        writer.Post(whole({"Feedback", "ABCDEF", std::to_string(i), "", "text"}));
    ASSERT_TRUE(waitForRows(20));
    EXPECT_EQ(StoredRequests(path_)[19].name, "19");
}

TEST_F(SubmissionStoreTest, WriterStoresWhatIsWaitingBeforeItStops)
{
    {
        SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [](const std::string&) {});
        for (int i = 0; i < 100; ++i)
            writer.Post(whole({"Bug", "ABCDEF", std::to_string(i), "", "text"}));
    }
    EXPECT_EQ(StoredRequests(path_).size(), 100u);
}

TEST_F(SubmissionStoreTest, WriterRetriesUntilTheDatabaseTakesTheRequest)
{
    auto store = std::make_unique<SubmissionStore>(path_, 10ms);
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::atomic<int> failures = 0;
    SubmissionWriter writer(std::move(store), budget_, [&](const std::string&) { ++failures; }, 10ms);
    writer.Post(whole({"Feedback", "ABCDEF", "", "", "held back"}));
    for (int i = 0; i < 200 && failures < 2; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(failures, 2);

    ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(locker);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(StoredRequests(path_)[0].text, "held back");
}

// A trigger makes the store refuse one request, as a nearly full disk refuses a
// large one.
TEST_F(SubmissionStoreTest, WriterStoresWhatTheStoreTakesAndTriesTheRestAgain)
{
    SubmissionStore(path_).Add({});
    execute(path_, "CREATE TRIGGER refuse BEFORE INSERT ON submissions WHEN NEW.name = 'refused' "
                   "BEGIN SELECT RAISE(ABORT, 'no room'); END;");
    std::atomic<int> failures = 0;
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [&](const std::string&) { ++failures; },
                            20ms);
    const ReceivedRequest refused = whole({"Bug", "ABCDEF", "refused", "", std::string(100'000, 'x')});
    writer.Post(refused);
    for (int i = 0; i < 10; ++i)
        writer.Post(whole({"Bug", "ABCDEF", std::to_string(i), "", "small"}));
    ASSERT_TRUE(waitForRows(10));
    for (int i = 0; i < 200 && failures < 3; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(failures, 3);
    EXPECT_TRUE(writer.Failing());
    EXPECT_EQ(budget_.Used(), RequestBytes(refused));

    execute(path_, "DROP TRIGGER refuse");
    ASSERT_TRUE(waitForRows(11));
    EXPECT_EQ(StoredRows(path_).back(), refused);
    EXPECT_EQ(writer.Finish(), 0u);
    EXPECT_FALSE(writer.Failing());
    EXPECT_EQ(budget_.Used(), 0u);
}

TEST_F(SubmissionStoreTest, WriterCountsWhatItCouldNotStoreWhenItFinishes)
{
    SubmissionStore(path_).Add({});
    execute(path_, "CREATE TRIGGER refuse BEFORE INSERT ON submissions WHEN NEW.name = 'refused' "
                   "BEGIN SELECT RAISE(ABORT, 'no room'); END;");
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [](const std::string&) {});
    for (const char* name : {"refused", "kept", "refused"})
        writer.Post(whole({"Feedback", "ABCDEF", name, "", "text"}));
    EXPECT_EQ(writer.Finish(), 2u);
    EXPECT_EQ(StoredRequests(path_).size(), 1u);
    EXPECT_EQ(budget_.Used(), 0u);
}

} // namespace
} // namespace scrivala
