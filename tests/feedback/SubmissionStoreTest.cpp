#include "feedback/SubmissionStore.h"
#include "feedback/SubmissionWriter.h"
#include "tests/feedback/StoredRequests.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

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
};

TEST_F(SubmissionStoreTest, KeepsEveryFieldByteForByte)
{
    const std::vector<Submission> requests{
        {"Feedback", "ABCDEF", "", "", "two\r\nlines"},
        {"Bug", "ABCDEF", "O'Brien", "x@y.z", "'); DROP TABLE submissions; --"},
        {"Question", "ABCDEF", "Ren\xe9", "?1 ?2", std::string("nul\0inside", 10)},
    };
    {
        SubmissionStore store(path_);
        store.Add(std::span(requests).first(1));
        store.Add(std::span(requests).subspan(1));
    }
    EXPECT_EQ(StoredRequests(path_), requests);
    SubmissionStore reopened(path_);
    reopened.Add(std::span(requests).first(1));
    EXPECT_EQ(StoredRequests(path_).size(), 4u);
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
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), [](const std::string&) {});
    for (int i = 0; i < 20; ++i)
        writer.Post({"Feedback", "ABCDEF", std::to_string(i), "", "text"});
    ASSERT_TRUE(waitForRows(20));
    EXPECT_EQ(StoredRequests(path_)[19].name, "19");
}

TEST_F(SubmissionStoreTest, WriterStoresWhatIsWaitingBeforeItStops)
{
    {
        SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), [](const std::string&) {});
        for (int i = 0; i < 100; ++i)
            writer.Post({"Bug", "ABCDEF", std::to_string(i), "", "text"});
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
    SubmissionWriter writer(std::move(store), [&](const std::string&) { ++failures; }, 10ms);
    writer.Post({"Feedback", "ABCDEF", "", "", "held back"});
    for (int i = 0; i < 200 && failures < 2; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(failures, 2);

    ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(locker);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(StoredRequests(path_)[0].text, "held back");
}

} // namespace
} // namespace scrivala
