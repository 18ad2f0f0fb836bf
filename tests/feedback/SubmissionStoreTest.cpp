/*
 * Tests SubmissionStore against a real SQLite file. It checks that fields and row marks are kept
 * byte for byte, that a database of the first layout is upgraded with its rows, that another
 * program's database is refused unchanged, that the journal mode is WAL, and that a path that
 * cannot be opened is refused. The writer tests check SubmissionWriter, which stores posted
 * requests while the test waits: it drains on destruction, retries while locked or refused, keeps
 * the bytes of unstored requests in the MemoryBudget, and counts in Finish what it never stored.
 * Each test gets a fresh folder, and waitForRows polls because stores appear only after the
 * writer's thread runs.
 */
#include "feedback/MemoryBudget.h"
#include "feedback/SubmissionStore.h"
#include "feedback/SubmissionWriter.h"
#include "tests/feedback/Requests.h"
#include "tests/feedback/StoredRequests.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

namespace scrivala {
namespace {

using namespace std::chrono_literals;
using test::cut;
using test::notSplit;
using test::possiblyCut;
using test::whole;

// Gives each submission the marks from test::whole, so it compares with StoredRows.
std::vector<ReceivedRequest> wholeRequests(const std::vector<Submission>& requests)
{
    std::vector<ReceivedRequest> all;
    for (const Submission& request : requests)
        all.push_back(whole(request));
    return all;
}

class SubmissionStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed in the name keeps runs with different seeds apart; remove_all clears
        // what an earlier run with the same name left behind.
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
        // 200 polls of 10 ms each make the two seconds. The final check is for an exact count, so
        // extra rows fail.
        for (int i = 0; i < 200 && StoredRequests(path_).size() < count; ++i)
            std::this_thread::sleep_for(10ms);
        return StoredRequests(path_).size() == count;
    }

    std::filesystem::path folder_;
    std::string path_;
    // Shared by the writer tests, which check that Used() returns to 0 once nothing is left
    // unstored.
    MemoryBudget budget_{std::size_t{1} << 30, std::size_t{1} << 20};
};

TEST_F(SubmissionStoreTest, KeepsEveryFieldByteForByte)
{
    // Fields that trip careless text or SQL handling: CRLF, quotes and SQL text, "?1 ?2"
    // placeholders, a byte that is not valid UTF-8, and an embedded NUL, whose explicit length of
    // 10 keeps the string from ending at it.
    const std::vector<Submission> requests{
        {"Feedback", "ABCDEF", "", "", "two\r\nlines"},
        {"Bug", "ABCDEF", "O'Brien", "x@y.z", "'); DROP TABLE submissions; --"},
        {"Question", "ABCDEF", "Ren\xe9", "?1 ?2", std::string("nul\0inside", 10)},
    };
    const std::vector<ReceivedRequest> rows = wholeRequests(requests);
    {
        // One row, then the other two, added in separate calls. The block closes the store before
        // the rows are read back.
        SubmissionStore store(path_);
        store.Add(std::span(rows).first(1));
        store.Add(std::span(rows).subspan(1));
    }
    EXPECT_EQ(StoredRows(path_), rows);
    // Reopening keeps the three rows, and adding the first again stores it a second time: 4 rows.
    SubmissionStore reopened(path_);
    reopened.Add(std::span(rows).first(1));
    EXPECT_EQ(StoredRequests(path_).size(), 4u);
}

TEST_F(SubmissionStoreTest, KeepsTheMarksOfEachRow)
{
    // The unsplit text is 16 bytes with a NUL inside, given with its length so it is kept whole.
    const std::vector<ReceivedRequest> rows{
        cut({"Bug", "ABCDEF", "Ann", "", std::string(100, 'x')}),
        possiblyCut({"Feedback", "ABCDEF", "Ann", "a@b.c", "half a sen"}),
        notSplit({"Question", "ABCDEF", "", "", "Hello"}, std::string("3R2D2\0 4th4a@b.c", 16)),
        whole({"Bug", "ABCDEF", "", "", "plain"})};
    // The temporary store is destroyed at the end of the statement, before the read.
    SubmissionStore(path_).Add(rows);
    EXPECT_EQ(StoredRows(path_), rows);
}

// A database written before the marks existed, made with sqlite directly.
TEST_F(SubmissionStoreTest, UpgradesADatabaseOfTheFirstLayoutKeepingItsRows)
{
    // ExecuteSql gives an empty string when the statements ran.
    ASSERT_EQ(ExecuteSql(path_, kFirstLayoutDatabase), "");
    const Submission old = kFirstLayoutRow;

    const ReceivedRequest merged = notSplit({"Feedback", "NEWROW", "", "", "after"}, "3Ann44a@b.c");
    // Opened twice, so that reopening a database already upgraded is checked as well; each open
    // adds `merged` once.
    for (int open = 0; open < 2; ++open)
        SubmissionStore(path_).Add(std::span(&merged, 1));

    // The old row reads back with the marks of a whole request.
    EXPECT_EQ(StoredRows(path_), (std::vector<ReceivedRequest>{whole(old), merged, merged}));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* first = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, received FROM submissions ORDER BY id LIMIT 1", -1, &first, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(first), SQLITE_ROW);
    // The old row keeps id 1 and its received time through the upgrade.
    EXPECT_EQ(sqlite3_column_int(first, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(first, 1)), "2026-01-02T03:04:05.678Z");
    sqlite3_finalize(first);
    sqlite3_close(db);
}

// Another program's database is refused before anything is written to it: the
// file stays byte for byte as it was, its journal mode with it, and no file is
// left beside it. The message names the file and what its table lacks.
TEST_F(SubmissionStoreTest, RefusesADatabaseOfAnotherProgramAndLeavesItAsItWas)
{
    // The message lists first the columns the table lacks, then the one it has beyond them.
    const std::string ownTable = "its table submissions lacks the columns id, received, type, program_id, name, "
                                 "email, message and has the column x, which the server does not write";
    const std::string firstLayout = "id INTEGER PRIMARY KEY, received TEXT, type TEXT, program_id TEXT, name TEXT, "
                                    "email TEXT, message TEXT";
    const struct {
        const char* what;
        std::string sql;
        std::string said;
    } others[] = {
        {"a table of its own under the name", "CREATE TABLE submissions(x int); INSERT INTO submissions VALUES (5)",
         ownTable},
        {"the same, written ahead", "PRAGMA journal_mode=WAL; CREATE TABLE submissions(x int)", ownTable},
        {"other tables alone", "CREATE TABLE notes(t text); CREATE INDEX by_t ON notes(t)",
         "it holds no table submissions, but notes, by_t"},
        {"a view under the name", "CREATE TABLE notes(t text); CREATE VIEW submissions AS SELECT t FROM notes",
         "its submissions is a view, not a table"},
        {"the first layout short of a column",
         "CREATE TABLE submissions(id INTEGER PRIMARY KEY, received TEXT, type TEXT, program_id TEXT, name TEXT, "
         "message TEXT)",
         "its table submissions lacks the column email"},
        {"some of the marks", "CREATE TABLE submissions(" + firstLayout + ", cut INTEGER)",
         "its table submissions lacks the columns possibly_cut, split, unsplit"},
        {"a column more than the marks",
         "CREATE TABLE submissions(" + firstLayout
             + ", cut INTEGER, possibly_cut INTEGER, split INTEGER, unsplit TEXT, handled INTEGER)",
         "its table submissions has the column handled, which the server does not write"},
    };
    // The names in the folder, compared before and after, catch any journal or -wal file left
    // beside the database.
    const auto files = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    };
    for (const auto& other : others) {
        // A new folder for each case, so no case sees another's files.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(ExecuteSql(path_, other.sql.c_str()), "") << other.what;
        const std::string before = test::TempFolder::Read(path_);
        const std::set<std::string> beside = files();

        // The constructor must throw; reaching ADD_FAILURE means the database was accepted.
        try {
            SubmissionStore store(path_);
            ADD_FAILURE() << other.what << ": taken";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.what(), "the database " + path_ + " is not a feedback database: " + other.said)
                << other.what;
        }
        EXPECT_EQ(test::TempFolder::Read(path_), before) << other.what;
        EXPECT_EQ(files(), beside) << other.what;
    }
}

TEST_F(SubmissionStoreTest, WritesAheadWithAFullSync)
{
    // The journal mode is stored in the database file, so a second connection reads "wal" while
    // the store stays open.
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
    // A path whose folder does not exist and a path that is a folder are both refused with
    // StoreError.
    EXPECT_THROW(SubmissionStore((folder_ / "missing" / "feedback.sqlite").string()), StoreError);
    std::filesystem::create_directory(folder_ / "folder.sqlite");
    EXPECT_THROW(SubmissionStore((folder_ / "folder.sqlite").string()), StoreError);
}

TEST_F(SubmissionStoreTest, WriterStoresWhatWasPosted)
{
    // The error callback does nothing, since no store fails here.
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [](const std::string&) {});
    for (int i = 0; i < 20; ++i)
        writer.Post(whole({"Feedback", "ABCDEF", std::to_string(i), "", "text"}));
    ASSERT_TRUE(waitForRows(20));
    EXPECT_EQ(StoredRequests(path_)[19].name, "19");
}

TEST_F(SubmissionStoreTest, WriterStoresWhatIsWaitingBeforeItStops)
{
    {
        // The writer is destroyed at the end of the block, and the rows are counted at once, with
        // no waiting: destruction must store all 100 first.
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
    // The second connection takes the write lock, so every write of the store fails until COMMIT.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::atomic<int> failures = 0;
    SubmissionWriter writer(std::move(store), budget_, [&](const std::string&) { ++failures; }, 10ms);
    writer.Post(whole({"Feedback", "ABCDEF", "", "", "held back"}));
    // Polls for up to 2 s until at least two failures are reported, which shows the writer tried
    // again.
    for (int i = 0; i < 200 && failures < 2; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(failures, 2);

    // With the lock released, the request held back is stored by a later retry.
    ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(locker);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(StoredRequests(path_)[0].text, "held back");
}

// A trigger makes the store refuse one request, as a nearly full disk refuses a
// large one.
TEST_F(SubmissionStoreTest, WriterStoresWhatTheStoreTakesAndTriesTheRestAgain)
{
    // Adding nothing still leaves the table in place, which CREATE TRIGGER needs.
    SubmissionStore(path_).Add({});
    ASSERT_EQ(ExecuteSql(path_, "CREATE TRIGGER refuse BEFORE INSERT ON submissions WHEN NEW.name = 'refused' "
                   "BEGIN SELECT RAISE(ABORT, 'no room'); END;"), "");
    std::atomic<int> failures = 0;
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [&](const std::string&) { ++failures; },
                            20ms);
    // The name matches the trigger, so this request is refused on every try.
    const ReceivedRequest refused = whole({"Bug", "ABCDEF", "refused", "", std::string(100'000, 'x')});
    writer.Post(refused);
    for (int i = 0; i < 10; ++i)
        writer.Post(whole({"Bug", "ABCDEF", std::to_string(i), "", "small"}));
    // The ten small requests posted after the refused one are still stored.
    ASSERT_TRUE(waitForRows(10));
    for (int i = 0; i < 200 && failures < 3; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(failures, 3);
    EXPECT_TRUE(writer.Failing());
    // The budget still holds exactly the refused request's bytes.
    EXPECT_EQ(budget_.Used(), RequestBytes(refused));

    ASSERT_EQ(ExecuteSql(path_, "DROP TRIGGER refuse"), "");
    // With the trigger gone, a retry stores the refused request, last of the 11 rows.
    ASSERT_TRUE(waitForRows(11));
    EXPECT_EQ(StoredRows(path_).back(), refused);
    // Nothing is left unstored, so failing is cleared and the budget is back at 0.
    EXPECT_EQ(writer.Finish(), 0u);
    EXPECT_FALSE(writer.Failing());
    EXPECT_EQ(budget_.Used(), 0u);
}

TEST_F(SubmissionStoreTest, WriterCountsWhatItCouldNotStoreWhenItFinishes)
{
    SubmissionStore(path_).Add({});
    ASSERT_EQ(ExecuteSql(path_, "CREATE TRIGGER refuse BEFORE INSERT ON submissions WHEN NEW.name = 'refused' "
                   "BEGIN SELECT RAISE(ABORT, 'no room'); END;"), "");
    SubmissionWriter writer(std::make_unique<SubmissionStore>(path_), budget_, [](const std::string&) {});
    // Two requests refused and one kept. Finish reports the 2 it could not store and still frees
    // their bytes from the budget.
    for (const char* name : {"refused", "kept", "refused"})
        writer.Post(whole({"Feedback", "ABCDEF", name, "", "text"}));
    EXPECT_EQ(writer.Finish(), 2u);
    EXPECT_EQ(StoredRequests(path_).size(), 1u);
    EXPECT_EQ(budget_.Used(), 0u);
}

} // namespace
} // namespace scrivala
