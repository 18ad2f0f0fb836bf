#include "feedback/FeedbackProtocol.h"
#include "feedback/FileLimit.h"
#include "feedback/SubmissionStore.h"
#include "tests/feedback/RawClients.h"
#include "tests/feedback/Requests.h"
#include "tests/feedback/ScriptedClient.h"
#include "tests/feedback/ServerProcess.h"
#include "tests/feedback/StoredRequests.h"
#include "tests/support/ChildQProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

#include <sys/resource.h>

namespace scrivala {
namespace {

using namespace std::chrono_literals;
using test::cut;
using test::notSplit;
using test::possiblyCut;
using test::whole;

// A connection time shorter than a wait for memory, and connections of one address
// read two at once.
const QStringList kThreeSecondsWithTwoRead{QStringLiteral("--connection-timeout"), QStringLiteral("3"),
                                           QStringLiteral("--max-connections"), QStringLiteral("2"),
                                           QStringLiteral("--max-connections-per-address"), QStringLiteral("1")};
// The clients pause as long as the editor does.
constexpr auto kClientPause = 500ms;
// Long enough for the clients' pauses, short enough for a quick test.
const QStringList kShortIdleTime{QStringLiteral("--idle-timeout"), QStringLiteral("1.5")};

Submission feedback(const std::string& name)
{
    return {"Feedback", "QWERTZ", name, "author@example.org", "Line 1 of 2\r\nLine 2: 5 stars, 4 you"};
}

// A request whose messages are told apart even when they all arrive at once: no
// digit in any field.
Submission plain(const std::string& name)
{
    return {"Feedback", "QWERTZ", name, "author@example.org", "Line one\r\nLine two"};
}

// The bytes of messages `first` to 5 as the client sends them.
std::string messagesFrom(const Submission& request, int16_t first)
{
    std::string bytes;
    for (int16_t k = first; k <= kMessageCount; ++k)
        bytes += ComposeMessage(k, request.Field(k));
    return bytes;
}

class FeedbackServerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Clients left open would keep the server for its grace time.
        for (const auto& c : clients_) {
            if (!c->Done())
                c->Close();
        }
        if (expectRunning_ && !IsSkipped()) {
            EXPECT_TRUE(server_.Running()) << "the server died";
            EXPECT_EQ(server_.Stop(), 0);
        }
    }

    void start(const QStringList& arguments = {})
    {
        ASSERT_TRUE(server_.Start(arguments)) << server_.Log().toStdString();
    }

    // `from` is the client's address, the system's choice when empty.
    ScriptedClient& client(std::vector<ScriptedClient::Step> steps, bool closeAtEnd = true, const QString& from = {})
    {
        clients_.push_back(std::make_unique<ScriptedClient>(server_.Port(), std::move(steps), closeAtEnd));
        if (!from.isEmpty())
            clients_.back()->From(QHostAddress(from));
        clients_.back()->Start();
        EXPECT_EQ(clients_.back()->NoSocket().toStdString(), "");
        return *clients_.back();
    }

    // The first reason a client of `clients` gave for having no socket; empty when
    // every one has its socket.
    static std::string noSocket(const std::vector<std::unique_ptr<ScriptedClient>>& clients)
    {
        for (const auto& c : clients) {
            if (!c->NoSocket().isEmpty())
                return c->NoSocket().toStdString();
        }
        return {};
    }

    // Why a test of `connections` clients at once cannot run here: the test's
    // clients and the server's side of them take a descriptor each, in processes
    // whose limit of open files is raised to the hard limit. Empty when they fit.
    static std::string tooFewFilesFor(int64_t connections)
    {
        if (ConnectionsTheFileLimitAllows() >= connections)
            return {};
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        return "the hard limit of open files (ulimit -Hn), " + std::to_string(limit.rlim_max) + ", cannot hold "
            + std::to_string(connections) + " connections beside " + std::to_string(kSpareFiles) + " other files";
    }

    std::map<std::string, ReceivedRequest> storedByName() const
    {
        std::map<std::string, ReceivedRequest> byName;
        for (const ReceivedRequest& row : server_.StoredRows())
            byName[row.fields.name] = row;
        return byName;
    }

    // The server on a disk that takes nothing, with little memory for requests.
    bool startOnFullDisk(const QStringList& arguments = {})
    {
        if (!server_.StartOnSmallDisk(1024 * 1024, arguments
                                                       + QStringList{QStringLiteral("--max-message-bytes"),
                                                                     QStringLiteral("65536"),
                                                                     QStringLiteral("--max-buffered-bytes"),
                                                                     QStringLiteral("262144")}))
            return false;
        std::ofstream filler(server_.OnDisk("filler"), std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
        return true;
    }

    // Sends requests of 40 KB from `from` until the server lets no more clients in;
    // returns the names of those sent.
    std::vector<std::string> sendUntilNoMoreAreLetIn(const QString& from = {})
    {
        std::vector<std::string> sent;
        for (std::size_t i = 0; i < 8 && !server_.Log().contains(QStringLiteral("letting no more clients in")); ++i) {
            Submission request = plain(CrowdName(i));
            request.text = std::string(40'000, 'x');
            sent.push_back(request.name);
            ScriptedClient& editor = client({{0ms, QByteArray::fromStdString(messagesFrom(request, 1))}}, true, from);
            EXPECT_TRUE(waitUntilDone({&editor}));
        }
        EXPECT_TRUE(server_.WaitForLog(QStringLiteral("letting no more clients in"))) << server_.Log().toStdString();
        return sent;
    }

    // On a disk that takes nothing, with a connection time of 3 s and two connections
    // of 127.0.0.1 read at once: a small whole request of that address waits its
    // turn while others fill the memory for requests, then waits for memory with its
    // client closed, until its connection time has passed. Returns the names of
    // every request that arrived, the small one's last.
    std::vector<std::string> keepASmallRequestWaitingPastItsConnectionTime()
    {
        std::vector<ScriptedClient*> holders{&client({}, false), &client({}, false)};
        EXPECT_TRUE(QTest::qWaitFor([&] { return holders[0]->Connected() && holders[1]->Connected(); }, 5000));
        QTest::qWait(200);
        const std::string small = messagesFrom(plain("small and whole"), 1);
        ScriptedClient& waiting = client({{0ms, QByteArray::fromStdString(small)}}, false);
        EXPECT_TRUE(server_.WaitForLog(QStringLiteral("wait their turn"))) << server_.Log().toStdString();

        std::vector<std::string> arrived = sendUntilNoMoreAreLetIn(QStringLiteral("127.0.0.2"));
        waiting.Close();
        arrived.push_back("small and whole");
        // Three seconds since it connected, with room for nobody.
        QTest::qWait(3500);
        for (ScriptedClient* holder : holders)
            holder->Close();
        return arrived;
    }

    ScriptedClient& sender(const Submission& request, const QString& from = {})
    {
        return client(ScriptedClient::Messages(request, kClientPause), true, from);
    }

    static bool waitUntilDone(const std::vector<ScriptedClient*>& clients, std::chrono::milliseconds timeout = 10s)
    {
        return QTest::qWaitFor(
            [&] { return std::all_of(clients.begin(), clients.end(), [](auto* c) { return c->Done(); }); },
            static_cast<int>(timeout.count()));
    }

    ServerProcess server_;
    std::vector<std::unique_ptr<ScriptedClient>> clients_;
    bool expectRunning_ = true;
};

TEST_F(FeedbackServerTest, StoresACompleteRequestWithAllFiveFields)
{
    start();
    const Submission request = feedback("Ann O'Neil");
    ScriptedClient& editor = sender(request);
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows()[0], whole(request));
    EXPECT_TRUE(editor.Arrivals().isEmpty());
}

TEST_F(FeedbackServerTest, StoresAPastedLogOf300KilobytesWhole)
{
    start();
    Submission bug{"Bug", "QWERTZ", "Ann", "ann@example.org", "It crashed. The log:\r\n"};
    for (int line = 0; bug.text.size() < 300 * 1024; ++line)
        bug.text += "14:03:" + std::to_string(line % 60) + " step " + std::to_string(line) + " done\r\n";
    sender(bug);
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows()[0], whole(bug));
}

TEST_F(FeedbackServerTest, AnswersAVersionCheckWithTheVersionAndThenTheMessage)
{
    QFile file(server_.Folder() + QStringLiteral("/feedback-server.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // As an editor that marks UTF-8 saves it.
    file.write("\xEF\xBB\xBF"
               "current-version = Scrivala Beta - Build 1200\r\nserver-message = Get it where you got this one.\r\n");
    file.close();
    start({QStringLiteral("--config"), file.fileName()});

    const Submission check{"VersionCheck", "QWERTZ", "", "", "Scrivala Alpha - Build 1118"};
    ScriptedClient& editor = sender(check);
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_EQ(editor.Arrivals().size(), 2);
    const ServerAnswer version = ParseServerAnswer(editor.Arrivals()[0].toStdString());
    const ServerAnswer message = ParseServerAnswer(editor.Arrivals()[1].toStdString());
    EXPECT_EQ(version.versionText, "Scrivala Beta - Build 1200");
    EXPECT_EQ(message.serverMessage, "Get it where you got this one.");
    EXPECT_EQ(VersionCheckBoxText(version, "Scrivala Beta - Build 1200"), "No New Versions At This Time.");
    ASSERT_TRUE(server_.WaitForStored(1));
    EXPECT_EQ(server_.Stored()[0], check);
}

// The editor's texts are 8-bit: a version text of the operator's code page reaches it
// byte for byte, though it is no UTF-8.
TEST_F(FeedbackServerTest, AnswersWithTheVersionTextAsTheBytesOfItsOption)
{
    ASSERT_TRUE(server_.StartThroughShell(
        QStringLiteral("exec \"$0\" --current-version \"$(printf 'Scrivala B\\351ta')\" \"$@\"")))
        << server_.Log().toStdString();
    ScriptedClient& editor = sender({"VersionCheck", "QWERTZ", "", "", "Scrivala Alpha - Build 1118"});
    ASSERT_TRUE(waitUntilDone({&editor}));
    EXPECT_EQ(editor.Arrivals(), QList<QByteArray>{"1Scrivala B\xE9ta"});
}

TEST_F(FeedbackServerTest, AnswersOnlyTheVersionWhenThereIsNoMessage)
{
    start({QStringLiteral("--current-version"), QStringLiteral("Scrivala Alpha - Build 1118")});
    ScriptedClient& editor = sender({"VersionCheck", "QWERTZ", "", "", "Scrivala Alpha - Build 1118"});
    ScriptedClient& writer = sender(feedback("no answer for feedback"));
    ASSERT_TRUE(waitUntilDone({&editor, &writer}));
    EXPECT_EQ(editor.Arrivals(), QList<QByteArray>{"1Scrivala Alpha - Build 1118"});
    EXPECT_TRUE(writer.Arrivals().isEmpty());
}

// All of them from one address: at its own limit, most would wait their turn unread
// and their messages would merge.
TEST_F(FeedbackServerTest, StoresEveryRequestOfTwoHundredConcurrentClients)
{
    start({QStringLiteral("--max-connections-per-address"), QStringLiteral("200")});
    std::vector<ScriptedClient*> editors;
    std::set<std::string> names;
    for (std::size_t i = 0; i < 200; ++i) {
        names.insert(CrowdName(i));
        editors.push_back(&sender(feedback(CrowdName(i))));
    }
    ASSERT_TRUE(waitUntilDone(editors, 20s));
    ASSERT_TRUE(server_.WaitForStored(200)) << server_.Log().toStdString();
    std::set<std::string> stored;
    for (const Submission& request : server_.Stored())
        stored.insert(request.name);
    EXPECT_EQ(stored, names);
}

TEST_F(FeedbackServerTest, GarbageAndBrokenRequestsDoNotDisturbOthers)
{
    start(kShortIdleTime);
    std::mt19937 random(10001);
    std::vector<ScriptedClient*> pests;
    for (int i = 0; i < 40; ++i) {
        QByteArray noise(static_cast<int>(random() % 2000) + 1, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(random());
        pests.push_back(&client({{0ms, noise}}, false));
    }
    const std::vector<std::vector<ScriptedClient::Step>> broken{
        {{0ms, "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n"}},
        {{0ms, "1Feedback"}, {kClientPause, "9oops"}},
        {{0ms, "1Feedbak"}},
        {{0ms, "2QWERTZ"}},
        {{0ms, QByteArray("1\0Bug", 5)}},
        {{0ms, "1VersionCheck"}, {kClientPause, "3"}},
    };
    for (const auto& steps : broken)
        pests.push_back(&client(steps, false));

    std::vector<ScriptedClient*> editors;
    for (int i = 0; i < 5; ++i)
        editors.push_back(&sender(feedback("among pests " + std::to_string(i))));

    ASSERT_TRUE(waitUntilDone(pests));
    for (const ScriptedClient* pest : pests)
        EXPECT_TRUE(pest->ClosedByServer());
    ASSERT_TRUE(waitUntilDone(editors));
    ASSERT_TRUE(server_.WaitForStored(5)) << server_.Log().toStdString();
}

TEST_F(FeedbackServerTest, DropsIncompleteRequestsWithoutStoringThem)
{
    start();
    std::vector<std::vector<ScriptedClient::Step>> incomplete{
        {},
        {{0ms, "1Bug"}},
        {{0ms, "1Bug"}, {kClientPause, "2QWERTZ"}, {kClientPause, "3Ann"}, {kClientPause, "4a@b.c"}},
        // Merged, but without message 5.
        {{0ms, "1Bug"}, {kClientPause, "2QWERTZ3Ann4a@b.c"}},
    };
    for (auto& steps : incomplete)
        client(std::move(steps));
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("closed before message 5"), 4)) << server_.Log().toStdString();
    ScriptedClient& editor = sender(feedback("after the broken ones"));
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1));
    EXPECT_EQ(server_.Stored()[0].name, "after the broken ones");
}

TEST_F(FeedbackServerTest, StoresMergedMessagesSplitWhereOnlyOneWayFitsAndAsTheyArrivedOtherwise)
{
    start();
    const Submission plain{"Bug", "QWERTZ", "Ann", "a@b.c", "text"};
    const Submission droid{"Question", "ASDFGH", "R2D2 4th", "r2@d2.org", "Take 5"};
    ScriptedClient& stalled
        = client({{0ms, "1Bug"}, {kClientPause, "2QWERTZ"}, {kClientPause, "3Ann4a@b.c"}, {kClientPause, "5text"}});
    ASSERT_TRUE(waitUntilDone({&stalled}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    ScriptedClient& burst = client({{0ms, QByteArray::fromStdString(messagesFrom(droid, 1))}});
    ASSERT_TRUE(waitUntilDone({&burst}));
    ASSERT_TRUE(server_.WaitForStored(2)) << server_.Log().toStdString();

    EXPECT_EQ(server_.StoredRows(), (std::vector<ReceivedRequest>{
                                        whole(plain), notSplit({"Question", "ASDFGH", "", "", ""}, messagesFrom(droid, 3))}));
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("messages not split"))) << server_.Log().toStdString();
    EXPECT_FALSE(server_.Log().contains(QStringLiteral("closed before")));
}

// The server stalls for a second while five editors send: the messages that came
// meanwhile arrive together, and every request is stored all the same.
TEST_F(FeedbackServerTest, StoresEveryRequestThatArrivedWhileTheServerWasStopped)
{
    start();
    std::vector<Submission> requests;
    std::vector<ScriptedClient*> editors;
    for (char c = 'A'; c < 'F'; ++c) {
        requests.push_back({"Feedback", std::string(5, 'Q') + c, std::string("Client ") + c, "author@example.org",
                            "Line one\r\nLine two"});
        editors.push_back(&sender(requests.back()));
    }
    // Digits in the name and the text may leave this one unsplit.
    const Submission droid{"Bug", "ROBOTS", "R2D2 4th", "r2@d2.org", "5 stars, 4 you"};
    editors.push_back(&sender(droid));

    QTest::qWait(700);
    ASSERT_TRUE(server_.Signal(SIGSTOP));
    QTest::qWait(1000);
    ASSERT_TRUE(server_.Signal(SIGCONT));
    ASSERT_TRUE(waitUntilDone(editors));
    ASSERT_TRUE(server_.WaitForStored(requests.size() + 1)) << server_.Log().toStdString();

    std::map<std::string, ReceivedRequest> byProgramId;
    for (const ReceivedRequest& row : server_.StoredRows())
        byProgramId[row.fields.programId] = row;
    for (const Submission& request : requests)
        EXPECT_EQ(byProgramId[request.programId], whole(request)) << request.programId;
    const ReceivedRequest& stored = byProgramId["ROBOTS"];
    EXPECT_EQ(stored.fields.type, "Bug");
    if (stored.split)
        EXPECT_EQ(stored, whole(droid));
    else
        EXPECT_NE(messagesFrom(droid, 3).find(stored.unsplit), std::string::npos) << stored.unsplit;
}

TEST_F(FeedbackServerTest, StoresAMessageOverTheLimitCutAndMarkedAndSurvivesAFlood)
{
    start(kShortIdleTime + QStringList{QStringLiteral("--max-message-bytes"), QStringLiteral("1000")});
    Submission longest = feedback("just fits");
    longest.text = std::string(1000, 'x');
    Submission oversized = feedback("too long");
    oversized.text = std::string(1000, 'y') + "and the rest";
    ScriptedClient& fits = sender(longest);
    ScriptedClient& tooLong = sender(oversized);
    ScriptedClient& flood = client({{0ms, "1Bug2QWERTZ"}, {0ms, QByteArray(8 * 1024 * 1024, '3')}}, false);
    ScriptedClient& editor = sender(feedback("next to a flood"));

    ASSERT_TRUE(waitUntilDone({&fits, &tooLong, &flood, &editor}));
    EXPECT_TRUE(flood.ClosedByServer());
    ASSERT_TRUE(server_.WaitForStored(3));
    std::map<std::string, ReceivedRequest> byName = storedByName();
    EXPECT_EQ(byName["just fits"], whole(longest));
    EXPECT_EQ(byName["next to a flood"], whole(feedback("next to a flood")));
    Submission kept = oversized;
    kept.text.resize(1000);
    EXPECT_EQ(byName["too long"], cut(kept));
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("cut at 1000 bytes"))) << server_.Log().toStdString();
}

TEST_F(FeedbackServerTest, MarksARequestWhoseClientResetInTheLastMessageAsPossiblyCut)
{
    start();
    const Submission whole5{"Bug", "QWERTZ", "Ann", "a@b.c", "The log:\r\nline 1\r\n"};
    std::vector<ScriptedClient::Step> steps = ScriptedClient::Messages(whole5, kClientPause);
    ScriptedClient& dying = client(steps, false);
    steps.pop_back();
    ScriptedClient& early = client(steps, false);
    ScriptedClient& editor = sender(feedback("closes cleanly"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dying.Sent() && early.Sent(); }, 10000));
    // Time for the server to read what was sent before the reset.
    QTest::qWait(300);
    dying.Reset();
    early.Reset();
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(2)) << server_.Log().toStdString();
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("connection reset before message 5")));

    std::map<std::string, ReceivedRequest> byName = storedByName();
    EXPECT_EQ(byName["Ann"], possiblyCut(whole5));
    EXPECT_EQ(byName["closes cleanly"], whole(feedback("closes cleanly")));
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("connection reset, possibly cut"))) << server_.Log().toStdString();
}

TEST_F(FeedbackServerTest, DropsSilentAndTricklingClientsAndServesOthers)
{
    start(kShortIdleTime + QStringList{QStringLiteral("--connection-timeout"), QStringLiteral("3.5")});
    ScriptedClient& silent = client({}, false);
    ScriptedClient& stalled = client({{0ms, "1Feedback"}, {kClientPause, "2QWER"}}, false);
    std::vector<ScriptedClient::Step> drops{{0ms, "1Feedback"}, {kClientPause, "2QWERTZ"}};
    for (int i = 0; i < 100; ++i)
        drops.push_back({100ms, "x"});
    ScriptedClient& trickle = client(drops, false);
    ScriptedClient& editor = sender(feedback("beside slow ones"));

    ASSERT_TRUE(waitUntilDone({&silent, &stalled, &trickle, &editor}));
    EXPECT_TRUE(silent.ClosedByServer());
    EXPECT_TRUE(stalled.ClosedByServer());
    EXPECT_TRUE(trickle.ClosedByServer());
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("open too long")));
    ASSERT_TRUE(server_.WaitForStored(1));
    EXPECT_EQ(server_.Stored()[0].name, "beside slow ones");
}

// One connection of the address's own and the three shared ones are taken: a fourth
// waits its turn unread, ended by nobody, and is read when one ends.
TEST_F(FeedbackServerTest, LeavesConnectionsBeyondTheLimitWaitingUntilOneEnds)
{
    start({QStringLiteral("--max-connections"), QStringLiteral("3"), QStringLiteral("--max-connections-per-address"),
           QStringLiteral("1")});
    std::vector<ScriptedClient*> holders;
    for (int i = 0; i < 3; ++i)
        holders.push_back(&client({}, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::all_of(holders.begin(), holders.end(), [](auto* h) {
                                      return h->Connected();
                                  }); }, 5000));
    QTest::qWait(200);

    const Submission late = feedback("sent while the server was full");
    ScriptedClient& editor = sender(late);
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("further ones wait their turn"))) << server_.Log().toStdString();
    QTest::qWait(1000);
    EXPECT_TRUE(server_.Stored().empty());

    // Its turn comes in the middle of its request.
    holders[0]->Close();
    ASSERT_TRUE(waitUntilDone({&editor}));
    EXPECT_FALSE(editor.ClosedByServer());
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows()[0], whole(late));
    for (ScriptedClient* holder : holders)
        EXPECT_FALSE(holder->ClosedByServer());
}

TEST_F(FeedbackServerTest, FitsItsConnectionsIntoTheLimitOfOpenFiles)
{
    ASSERT_TRUE(server_.StartWithFileLimit(64, kShortIdleTime));
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("max-connections lowered to 16")));
    std::vector<ScriptedClient*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(&client({}, false));
    ASSERT_TRUE(waitUntilDone(crowd, 20s));
    for (const ScriptedClient* c : crowd)
        EXPECT_TRUE(c->ClosedByServer());
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("silent too long"), 40)) << server_.Log().toStdString();
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("connections take every descriptor the server has")));
    EXPECT_FALSE(server_.Log().contains(QStringLiteral("cannot accept")));
    ScriptedClient& editor = sender(feedback("after the crowd went home"));
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
}

// 64 descriptors leave room for 32 connections. 40 clients from one address begin a
// request and go on sending slowly; four are read, the others wait. To take a
// connection beyond the 32, and see a new address at all, the server ends one of the
// waiting ones still being sent, logs it and counts it among the lost; the editor
// from the new address is stored.
TEST_F(FeedbackServerTest, EndsAWaitingConnectionOnlyWhenDescriptorsRunOut)
{
    expectRunning_ = false;
    ASSERT_TRUE(server_.StartWithFileLimit(64, {QStringLiteral("--max-connections"), QStringLiteral("4"),
                                                QStringLiteral("--max-connections-per-address"), QStringLiteral("4"),
                                                QStringLiteral("--shutdown-grace"), QStringLiteral("0.5")}))
        << server_.Log().toStdString();
    std::vector<ScriptedClient*> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(&client({{0ms, "1Feedback2QWERTZ"}, {10s, "3"}}, false, QStringLiteral("127.0.0.2")));
        // Those that fill the descriptors have begun their requests when more come.
        if (i == 31)
            QTest::qWait(500);
    }
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("no descriptors left for the connections of 127.0.0.2"), 8))
        << server_.Log().toStdString();

    ScriptedClient& editor = sender(feedback("from a new address"), QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows()[0], whole(feedback("from a new address")));
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("no descriptors left for the connections of 127.0.0.2"), 9));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::count_if(slow.begin(), slow.end(), [](auto* c) { return c->ClosedByServer(); }) >= 9; },
        5000));

    for (ScriptedClient* c : slow)
        c->Close();
    EXPECT_EQ(server_.Stop(), 3);
}

// The bytes of a whole request as one send, as a client's sends merge while the
// server is stopped.
std::string allAtOnce(const Submission& request)
{
    return messagesFrom(request, 1);
}

std::vector<std::string> storedNames(const std::vector<ReceivedRequest>& rows)
{
    std::vector<std::string> names;
    for (const ReceivedRequest& row : rows)
        names.push_back(row.fields.name);
    std::sort(names.begin(), names.end());
    return names;
}

// 600 editors send their requests whole and close while the server is stopped for
// two seconds: more than it reads at once, and all from one address, far beyond
// the address's own limit. Each arrived, so each is stored.
TEST_F(FeedbackServerTest, StoresEveryRequestThatArrivedWhileTheServerWasStoppedForTwoSeconds)
{
    start();
    constexpr std::size_t kEditors = 600;
    std::vector<std::string> bytes;
    std::vector<std::vector<std::string_view>> requests;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kEditors; ++i) {
        names.push_back(CrowdName(i));
        bytes.push_back(allAtOnce(plain(names.back())));
    }
    for (const std::string& request : bytes)
        requests.push_back({request});

    ASSERT_TRUE(server_.Signal(SIGSTOP));
    QElapsedTimer stopped;
    stopped.start();
    const Acknowledged acknowledged = SendAtOnce(server_.Port(), requests, 10s);
    EXPECT_EQ(std::count(acknowledged.begin(), acknowledged.end(), true), static_cast<std::ptrdiff_t>(kEditors));
    QTest::qWait(static_cast<int>(std::max<qint64>(0, 2000 - stopped.elapsed())));
    ASSERT_TRUE(server_.Signal(SIGCONT));

    ASSERT_TRUE(server_.WaitForStored(kEditors, 60s)) << server_.Log().toStdString();
    std::sort(names.begin(), names.end());
    const std::vector<ReceivedRequest> rows = server_.StoredRows();
    EXPECT_EQ(storedNames(rows), names);
    for (const ReceivedRequest& row : rows)
        EXPECT_EQ(row, whole(plain(row.fields.name)));
}

// Clients that send request after request, each on a new connection without a
// pause: every request a client saw through is stored. The crowd runs 3 s here;
// bench/feedback runs it three times for 8 s.
TEST_F(FeedbackServerTest, StoresEveryAcknowledgedRequestOfACrowdWithoutPauses)
{
    start();
    const std::vector<std::size_t> acknowledged = SendWithoutPauses(server_.Port(), 200, 3s, CrowdRequest);
    ASSERT_FALSE(acknowledged.empty());
    // Those cut short by the end of the crowd may be stored too; none that went through is missing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return StoredCount(server_.Database()) >= acknowledged.size(); }, 60'000))
        << StoredCount(server_.Database()) << " of " << acknowledged.size();
    EXPECT_EQ(MissingFromCrowd(server_.Database(), acknowledged), 0u) << "of " << acknowledged.size();
}

// 2000 connections from one address trickle a byte every 5 s; 240 editors on eight
// other addresses send meanwhile and are all served at once. None of the trickle is
// ended for the load.
TEST_F(FeedbackServerTest, ServesEditorsOfOtherAddressesBesideATrickleFromOne)
{
    if (const std::string why = tooFewFilesFor(2000 + 240); !why.empty())
        GTEST_SKIP() << why;
    start({QStringLiteral("--shutdown-grace"), QStringLiteral("0.5")});
    std::vector<ScriptedClient::Step> trickle{{0ms, "1Feedback"}};
    for (int i = 0; i < 4; ++i)
        trickle.push_back({5s, "x"});
    std::vector<std::unique_ptr<ScriptedClient>> slow;
    for (int i = 0; i < 2000; ++i) {
        slow.push_back(std::make_unique<ScriptedClient>(server_.Port(), trickle, false));
        slow.back()->From(QHostAddress(QStringLiteral("127.0.0.2")));
        slow.back()->Start();
    }
    ASSERT_EQ(noSocket(slow), "");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(slow.begin(), slow.end(), [](auto& c) { return c->Connected(); }); }, 30'000));
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("127.0.0.2 has 512 connections read at once")))
        << server_.Log().right(2000).toStdString();

    std::vector<ScriptedClient*> editors;
    QElapsedTimer sending;
    sending.start();
    for (std::size_t i = 0; i < 240; ++i) {
        ScriptedClient& one = *clients_.emplace_back(std::make_unique<ScriptedClient>(
            server_.Port(), ScriptedClient::Messages(feedback(CrowdName(i)), kClientPause)));
        one.From(QHostAddress(QStringLiteral("127.0.0.%1").arg(3 + i % 8)));
        one.Start();
        editors.push_back(&one);
    }
    ASSERT_EQ(noSocket(clients_), "");
    ASSERT_TRUE(waitUntilDone(editors, 20s));
    ASSERT_TRUE(server_.WaitForStored(240)) << server_.Log().right(2000).toStdString();
    // The editors take two seconds to send; nobody waited for a slow connection to end.
    EXPECT_LT(sending.elapsed(), 10'000);
    for (const ReceivedRequest& row : server_.StoredRows())
        EXPECT_EQ(row, whole(feedback(row.fields.name)));
    EXPECT_TRUE(std::none_of(slow.begin(), slow.end(), [](auto& c) { return c->Done(); }));
}

// 300 editors at once from five addresses, with the editor's pauses, on a server
// that reads 64 connections besides each address's own 32: those beyond wait their
// turn, and none is turned away.
TEST_F(FeedbackServerTest, StoresEveryEditorOfACrowdBeyondItsConnectionsFromFewAddresses)
{
    start({QStringLiteral("--max-connections"), QStringLiteral("64")});
    std::vector<ScriptedClient*> editors;
    for (std::size_t i = 0; i < 300; ++i) {
        editors.push_back(&sender(feedback(CrowdName(i)), QStringLiteral("127.0.0.%1").arg(2 + i % 5)));
    }
    ASSERT_TRUE(waitUntilDone(editors, 20s));
    EXPECT_TRUE(std::none_of(editors.begin(), editors.end(), [](auto* e) { return e->ClosedByServer(); }));
    ASSERT_TRUE(server_.WaitForStored(300, 20s)) << server_.Log().right(2000).toStdString();
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("further ones wait their turn")));
    const std::vector<ReceivedRequest> rows = server_.StoredRows();
    for (const ReceivedRequest& row : rows)
        EXPECT_EQ(row, whole(feedback(row.fields.name)));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 300; ++i)
        names.push_back(CrowdName(i));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(storedNames(rows), names);
}

// 2000 idle connections from twenty addresses: twenty editors from another address
// are read at once beside them.
TEST_F(FeedbackServerTest, ServesANewAddressBesideAFloodOfIdleConnections)
{
    if (const std::string why = tooFewFilesFor(2000 + 20); !why.empty())
        GTEST_SKIP() << why;
    start();
    std::vector<std::unique_ptr<ScriptedClient>> idle;
    for (int i = 0; i < 2000; ++i) {
        idle.push_back(std::make_unique<ScriptedClient>(server_.Port(), std::vector<ScriptedClient::Step>{}, false));
        idle.back()->From(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % 20)));
        idle.back()->Start();
    }
    ASSERT_EQ(noSocket(idle), "");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(idle.begin(), idle.end(), [](auto& c) { return c->Connected(); }); }, 20'000));
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("further ones wait their turn"))) << server_.Log().toStdString();

    QElapsedTimer sending;
    sending.start();
    std::vector<ScriptedClient*> editors;
    for (std::size_t i = 0; i < 20; ++i)
        editors.push_back(&sender(feedback(CrowdName(i)), QStringLiteral("127.0.0.31")));
    ASSERT_TRUE(waitUntilDone(editors, 15s));
    ASSERT_TRUE(server_.WaitForStored(20, 15s)) << server_.Log().right(2000).toStdString();
    EXPECT_LT(sending.elapsed(), 15'000);
    for (const ReceivedRequest& row : server_.StoredRows())
        EXPECT_EQ(row, whole(feedback(row.fields.name)));
    EXPECT_TRUE(std::none_of(idle.begin(), idle.end(), [](auto& c) { return c->Done(); }));
}

// A time limit ends the stream: what arrived is stored, marked possibly cut, when it
// holds all five messages; anything less is dropped.
TEST_F(FeedbackServerTest, StoresWhatArrivedWhenATimeLimitEndsAStreamThatHoldsAllFive)
{
    start({QStringLiteral("--idle-timeout"), QStringLiteral("1.5"), QStringLiteral("--connection-timeout"),
           QStringLiteral("5")});
    // A long text on a slow link: 8 KiB every quarter of a second, 32 KB/s.
    Submission slowText = plain("slow link");
    slowText.text = std::string(256 * 1024, 'x');
    std::vector<ScriptedClient::Step> slowLink = ScriptedClient::Messages(slowText, kClientPause);
    slowLink.back().bytes = "5";
    for (std::size_t at = 0; at < slowText.text.size(); at += 8 * 1024)
        slowLink.push_back({250ms, QByteArray::fromStdString(slowText.text.substr(at, 8 * 1024))});
    ScriptedClient& slow = client(slowLink, false);
    // All five sent, and the client never closes.
    const Submission silent = plain("silent after all five");
    ScriptedClient& quiet = client(ScriptedClient::Messages(silent, kClientPause), false);
    std::vector<ScriptedClient::Step> three = ScriptedClient::Messages(plain("only three"), kClientPause);
    three.resize(3);
    ScriptedClient& short3 = client(three, false);

    ASSERT_TRUE(waitUntilDone({&slow, &quiet, &short3}, 15s));
    EXPECT_TRUE(slow.ClosedByServer() && quiet.ClosedByServer() && short3.ClosedByServer());
    ASSERT_TRUE(server_.WaitForStored(2)) << server_.Log().toStdString();
    std::map<std::string, ReceivedRequest> byName = storedByName();
    EXPECT_EQ(byName["silent after all five"], possiblyCut(silent));
    const ReceivedRequest& cut = byName["slow link"];
    EXPECT_TRUE(cut.possiblyCut && cut.split && !cut.cut);
    EXPECT_GT(cut.fields.text.size(), 0u);
    EXPECT_LT(cut.fields.text.size(), slowText.text.size());
    EXPECT_EQ(cut.fields.text, slowText.text.substr(0, cut.fields.text.size()));
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("open too long, possibly cut")));
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("silent too long, possibly cut")));
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("- silent too long\n"))) << server_.Log().toStdString();
}

// A connection's time runs only from its turn; when it ends, all it holds is read.
TEST_F(FeedbackServerTest, TimesAWaitingConnectionFromItsTurnAndReadsAllItHoldsThen)
{
    start({QStringLiteral("--max-connections"), QStringLiteral("1"), QStringLiteral("--max-connections-per-address"),
           QStringLiteral("1"), QStringLiteral("--connection-timeout"), QStringLiteral("2")});
    QElapsedTimer clock;
    clock.start();
    ScriptedClient& holder = client({}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder.Connected(); }, 5000));
    QTest::qWait(200);
    Submission request = plain("waiting");
    request.text = std::string(50'000, 'x');
    ScriptedClient& waiting = client({{0ms, QByteArray::fromStdString(allAtOnce(request))}}, false);
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("further ones wait their turn"))) << server_.Log().toStdString();
    ASSERT_TRUE(waitUntilDone({&waiting, &holder}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    // Two seconds for the holder, then two for the one that waited.
    EXPECT_GE(clock.elapsed(), 3500);
    EXPECT_EQ(server_.StoredRows()[0], possiblyCut(request));
}

// The database is locked by another program for 6 s while twelve editors send
// 80 KB each: the memory for requests holds one, the others wait for it with their
// clients long closed. Their time limits do not run meanwhile: all are stored whole
// once the store takes them, and split at the pauses that came while they waited,
// though their names and addresses hold the digits of the messages after them.
TEST_F(FeedbackServerTest, StoresWholeWhatWaitedForMemoryWhileTheDatabaseWasLocked)
{
    start({QStringLiteral("--connection-timeout"), QStringLiteral("3"), QStringLiteral("--idle-timeout"),
           QStringLiteral("1.5"), QStringLiteral("--max-message-bytes"), QStringLiteral("100000"),
           QStringLiteral("--max-buffered-bytes"), QStringLiteral("200000")});
    DatabaseLock lock(server_.Database());
    ASSERT_TRUE(lock.Held());
    std::vector<ScriptedClient*> editors;
    std::vector<std::string> names;
    const auto editorOf = [](std::size_t i) {
        return Submission{"Bug", "QWERTZ", "Agent 45 " + CrowdName(i), "u51@example.org",
                          std::string(80'000, static_cast<char>('a' + i))};
    };
    for (std::size_t i = 0; i < 12; ++i) {
        const Submission request = editorOf(i);
        names.push_back(request.name);
        editors.push_back(&sender(request));
    }
    ASSERT_TRUE(waitUntilDone(editors));
    EXPECT_TRUE(std::none_of(editors.begin(), editors.end(), [](auto* e) { return e->ClosedByServer(); }));
    QTest::qWait(4000);
    EXPECT_TRUE(server_.Stored().empty());
    lock.Release();

    ASSERT_TRUE(server_.WaitForStored(12, 30s)) << server_.Log().toStdString();
    std::sort(names.begin(), names.end());
    const std::vector<ReceivedRequest> rows = server_.StoredRows();
    EXPECT_EQ(storedNames(rows), names);
    std::map<std::string, ReceivedRequest> byName = storedByName();
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(byName[editorOf(i).name], whole(editorOf(i))) << i;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLongSenders = 8;
#else
constexpr std::size_t kLongSenders = 30;
#endif

// Told to end while editors send 4 MB each, more than its memory for requests
// holds: it reads and stores them all as long as it makes progress, and exits with 0.
TEST_F(FeedbackServerTest, StoresEveryLongTextBeingSentWhenItIsToldToEnd)
{
    expectRunning_ = false;
    start({QStringLiteral("--shutdown-grace"), QStringLiteral("1"), QStringLiteral("--max-buffered-bytes"),
           QStringLiteral("20000000")});
    std::vector<ScriptedClient*> editors;
    for (std::size_t i = 0; i < kLongSenders; ++i) {
        Submission request = plain(CrowdName(i));
        request.text = std::string(4'000'000, 'x');
        editors.push_back(&sender(request));
    }
    QTest::qWait(1200);
    ASSERT_TRUE(server_.Signal(SIGTERM));
    ASSERT_TRUE(waitUntilDone(editors, 30s));
    EXPECT_EQ(server_.WaitForExit(60s), 0) << server_.Log().right(3000).toStdString();
    const auto rows = QueryStored(server_.Database(),
                                  "SELECT name, cut, possibly_cut, split, length(message) FROM submissions");
    ASSERT_EQ(rows.size(), kLongSenders);
    for (const auto& row : rows)
        EXPECT_EQ(row, (std::vector<std::string>{row[0], "0", "0", "1", "4000000"}));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed memory back and shadows all of it: the bound means
// nothing there, and the crowd is smaller.
constexpr std::size_t kLongTexts = 60;
constexpr bool kMeasureMemory = false;
#else
constexpr std::size_t kLongTexts = 300;
constexpr bool kMeasureMemory = true;
#endif

// 300 clients send a 4.2 MiB text each at once. Each is stored cut at 4 MiB and
// marked, while the server's memory stays within its budget of 256 MiB and what
// the process needs besides, and goes back to the system once they are stored.
TEST_F(FeedbackServerTest, KeepsThreeHundredLongTextsWithinItsMemoryBudget)
{
    start();
    const std::string text(4'200'000, 'x');
    std::vector<std::string> heads;
    for (std::size_t i = 0; i < kLongTexts; ++i) {
        const Submission request{"Bug", "QWERTZ", CrowdName(i), "author@example.org", ""};
        heads.push_back(allAtOnce(request));
    }
    std::vector<std::vector<std::string_view>> requests;
    for (const std::string& head : heads)
        requests.push_back({head, text});
    const Acknowledged acknowledged = SendAtOnce(server_.Port(), requests, 120s);
    ASSERT_EQ(std::count(acknowledged.begin(), acknowledged.end(), true), static_cast<std::ptrdiff_t>(kLongTexts));
    ASSERT_TRUE(server_.WaitForStored(kLongTexts, 120s)) << server_.Log().right(2000).toStdString();

    // Read by the database itself: the rows hold 1.2 GB.
    const auto first = QueryStored(server_.Database(), "SELECT message FROM submissions WHERE id = 1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0][0], text.substr(0, 4 * 1024 * 1024));
    const auto rows = QueryStored(server_.Database(),
                                  "SELECT name, cut, possibly_cut, split, "
                                  "message = (SELECT message FROM submissions WHERE id = 1) FROM submissions");
    std::set<std::string> names;
    for (const auto& row : rows) {
        names.insert(row[0]);
        EXPECT_EQ(row, (std::vector<std::string>{row[0], "1", "0", "1", "1"}));
    }
    EXPECT_EQ(names.size(), kLongTexts);
    if (kMeasureMemory) {
        const std::size_t peak = server_.StatusKiB("VmHWM");
        EXPECT_GT(peak, 0u);
        EXPECT_LT(peak, 400u * 1024) << "KiB at most";
        // Once all is stored, the process gives back what the texts took.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server_.StatusKiB("VmRSS") < 64u * 1024; }, 5000))
            << server_.StatusKiB("VmRSS") << " KiB";
    }
}

// A nearly full disk: the 1 MB request does not fit, the ten small ones behind it
// do. The big one is kept and tried again; at the end the server says it is lost.
TEST_F(FeedbackServerTest, StoresTheSmallRequestsBehindOneTheFullDiskRefuses)
{
    expectRunning_ = false;
    if (!server_.StartOnSmallDisk(512 * 1024))
        GTEST_SKIP() << "this system lets no tmpfs be mounted in a mount namespace";
    Submission big = plain("one megabyte");
    big.text = std::string(1'000'000, 'x');
    ScriptedClient& first = sender(big);
    ASSERT_TRUE(waitUntilDone({&first}));
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("1 request(s) kept to try again"))) << server_.Log().toStdString();
    std::vector<ScriptedClient*> small;
    for (std::size_t i = 0; i < 10; ++i)
        small.push_back(&sender(plain(CrowdName(i))));
    ASSERT_TRUE(waitUntilDone(small));
    ASSERT_TRUE(server_.WaitForStored(10)) << server_.Log().toStdString();
    for (const ReceivedRequest& row : server_.StoredRows())
        EXPECT_EQ(row, whole(plain(row.fields.name)));
    // Tried again, still without room.
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("1 request(s) kept to try again"), 2));

    EXPECT_EQ(server_.Stop(), 3);
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("1 request(s) that arrived could not be stored")))
        << server_.Log().toStdString();
}

// The disk takes nothing and the requests kept for it fill the memory for requests:
// the server lets no more clients in, so they see a failure instead of sending
// into it. Once the disk has room, what was kept is stored and clients come in again;
// a request that waited for memory meanwhile is stored whole, however long it waited.
TEST_F(FeedbackServerTest, LetsNoMoreClientsInWhileTheDiskTakesNothingAndMemoryIsFull)
{
    if (!startOnFullDisk({QStringLiteral("--connection-timeout"), QStringLiteral("3")}))
        GTEST_SKIP() << "this system lets no tmpfs be mounted in a mount namespace";
    std::vector<std::string> kept = sendUntilNoMoreAreLetIn();

    // At most one more finds room in the system's queue; the others cannot connect.
    std::vector<std::string> late;
    std::vector<std::vector<std::string_view>> requests;
    for (std::size_t i = 0; i < 4; ++i)
        late.push_back(allAtOnce(plain(CrowdName(100 + i))));
    for (const std::string& request : late)
        requests.push_back({request});
    const Acknowledged acknowledged = SendAtOnce(server_.Port(), requests, 3s);
    EXPECT_LE(std::count(acknowledged.begin(), acknowledged.end(), true), 1);
    for (std::size_t i = 0; i < acknowledged.size(); ++i) {
        if (acknowledged[i])
            kept.push_back(CrowdName(100 + i));
    }
    EXPECT_TRUE(StoredRequests(server_.Database()).empty());

    ASSERT_EQ(std::remove(server_.OnDisk("filler").c_str()), 0);
    ASSERT_TRUE(server_.WaitForStored(kept.size(), 20s)) << server_.Log().toStdString();
    EXPECT_TRUE(server_.WaitForLog(QStringLiteral("letting clients in again")));
    ScriptedClient& after = sender(plain("after the disk had room"));
    ASSERT_TRUE(waitUntilDone({&after}));
    ASSERT_TRUE(server_.WaitForStored(kept.size() + 1)) << server_.Log().toStdString();
    kept.push_back("after the disk had room");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(storedNames(server_.StoredRows()), kept);
    for (const ReceivedRequest& row : server_.StoredRows())
        EXPECT_FALSE(row.possiblyCut) << row.fields.name;
    EXPECT_FALSE(server_.Log().contains(QStringLiteral("open too long")));
}

// Told to end while the disk takes nothing, the server still reads the requests
// waiting for memory or in its queue (the late one: one always finds room there),
// and counts them with those it kept among the lost.
TEST_F(FeedbackServerTest, CountsTheRequestsItCouldNotStoreWhenToldToEnd)
{
    expectRunning_ = false;
    if (!startOnFullDisk({QStringLiteral("--shutdown-grace"), QStringLiteral("1")}))
        GTEST_SKIP() << "this system lets no tmpfs be mounted in a mount namespace";
    const std::size_t kept = sendUntilNoMoreAreLetIn().size();
    const std::string late = allAtOnce(plain("late"));
    const Acknowledged acknowledged = SendAtOnce(server_.Port(), {{late}}, 3s);
    const auto arrived = kept + static_cast<std::size_t>(acknowledged[0]);

    EXPECT_EQ(server_.Stop(), 3);
    EXPECT_GE(server_.Log().count(QStringLiteral("could not be stored: the database takes nothing and memory is full")),
              1);
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("%1 request(s) that arrived could not be stored").arg(arrived)))
        << server_.Log().toStdString();
}

// A request whose client closed while it waited for its turn and then for memory is
// not the client's to time: once the disk has room it is stored whole.
TEST_F(FeedbackServerTest, StoresASmallRequestThatWaitedForMemoryLongerThanItsConnectionTime)
{
    if (!startOnFullDisk(kThreeSecondsWithTwoRead))
        GTEST_SKIP() << "this system lets no tmpfs be mounted in a mount namespace";
    std::vector<std::string> arrived = keepASmallRequestWaitingPastItsConnectionTime();
    EXPECT_TRUE(StoredRequests(server_.Database()).empty());

    ASSERT_EQ(std::remove(server_.OnDisk("filler").c_str()), 0);
    ASSERT_TRUE(server_.WaitForStored(arrived.size(), 20s)) << server_.Log().toStdString();
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(storedNames(server_.StoredRows()), arrived);
    EXPECT_EQ(storedByName()["small and whole"], whole(plain("small and whole")));
}

// Told to end before the disk has room, the server counts that request among the
// lost with the others it kept: none of them went away unnoticed.
TEST_F(FeedbackServerTest, CountsASmallRequestThatWaitedForMemoryAmongTheLostWhenToldToEnd)
{
    expectRunning_ = false;
    if (!startOnFullDisk(kThreeSecondsWithTwoRead + QStringList{QStringLiteral("--shutdown-grace"), QStringLiteral("1")}))
        GTEST_SKIP() << "this system lets no tmpfs be mounted in a mount namespace";
    const std::size_t arrived = keepASmallRequestWaitingPastItsConnectionTime().size();

    EXPECT_EQ(server_.Stop(), 3);
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("%1 request(s) that arrived could not be stored").arg(arrived)))
        << server_.Log().toStdString();
}

// Requests that arrived while the server was stopped wait in the system's queue
// when it is told to end: it takes and stores them before it exits.
TEST_F(FeedbackServerTest, StoresTheRequestsWaitingWhenItIsToldToEnd)
{
    expectRunning_ = false;
    for (const int signal : {SIGTERM, SIGINT}) {
        ServerProcess server;
        ASSERT_TRUE(server.Start()) << server.Log().toStdString();
        std::vector<std::string> bytes;
        std::vector<std::vector<std::string_view>> requests;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < 50; ++i) {
            names.push_back(CrowdName(i));
            bytes.push_back(allAtOnce(plain(names.back())));
        }
        for (const std::string& request : bytes)
            requests.push_back({request});
        ASSERT_TRUE(server.Signal(SIGSTOP));
        const Acknowledged acknowledged = SendAtOnce(server.Port(), requests, 10s);
        EXPECT_EQ(std::count(acknowledged.begin(), acknowledged.end(), true), 50);
        ASSERT_TRUE(server.Signal(signal));
        ASSERT_TRUE(server.Signal(SIGCONT));
        EXPECT_EQ(server.WaitForExit(), 0) << server.Log().toStdString();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(storedNames(server.StoredRows()), names) << signal;
    }
}

// Told to end, the server reads the open connections until none made progress for
// the grace time: a request finished meanwhile is stored whole; one still open when
// it ends is stored with what arrived, marked possibly cut, when it holds all five
// messages. Both that and the one dropped count among the lost.
TEST_F(FeedbackServerTest, GivesOpenConnectionsTheGraceTimeToFinish)
{
    expectRunning_ = false;
    start({QStringLiteral("--shutdown-grace"), QStringLiteral("3")});
    const Submission finishing = plain("finishes in time");
    ScriptedClient& inTime = sender(finishing);
    const Submission open = plain("never closes");
    ScriptedClient& neverCloses = client(ScriptedClient::Messages(open, kClientPause), false);
    std::vector<ScriptedClient::Step> three = ScriptedClient::Messages(plain("only three"), kClientPause);
    three.resize(3);
    ScriptedClient& short3 = client(three, false);
    // The signal comes while all three are sending.
    QTest::qWait(700);

    QElapsedTimer stopping;
    stopping.start();
    ASSERT_TRUE(server_.Signal(SIGTERM));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server_.Running(); }, 10'000));
    // The last message came 1.3 s after the signal; the grace time counts from there
    // (a coarse timer, which may end a little early).
    EXPECT_GE(stopping.elapsed(), 3800);
    EXPECT_EQ(server_.WaitForExit(), 3) << server_.Log().toStdString();
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("2 request(s) that arrived could not be stored")));
    EXPECT_TRUE(inTime.Done() && neverCloses.Done() && short3.Done());

    EXPECT_EQ(server_.StoredRows(), (std::vector<ReceivedRequest>{whole(finishing), possiblyCut(open)}));
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("server stopping, possibly cut")));
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("- server stopping\n")));
}

// The terminal that started the server closes while 60 editors send: the server
// ends as when told to with SIGTERM, storing every request whole.
TEST_F(FeedbackServerTest, EndsOnAHangUpAsWhenToldToEnd)
{
    expectRunning_ = false;
    for (const int signal : {SIGTERM, SIGHUP}) {
        ServerProcess server;
        ASSERT_TRUE(server.Start()) << server.Log().toStdString();
        std::vector<std::unique_ptr<ScriptedClient>> editors;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < 60; ++i) {
            names.push_back(CrowdName(i));
            editors.push_back(std::make_unique<ScriptedClient>(
                server.Port(), ScriptedClient::Messages(plain(names.back()), kClientPause)));
            // Below the limit per address, so that every editor is read as it sends.
            editors.back()->From(QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + i % 3)));
            editors.back()->Start();
        }
        QTest::qWait(1200);
        ASSERT_TRUE(std::any_of(editors.begin(), editors.end(), [](const auto& e) { return !e->Sent(); }));
        ASSERT_TRUE(server.Signal(signal));
        // The editors go on sending while the server waits for them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Running(); }, 10'000)) << signal;
        EXPECT_EQ(server.WaitForExit(), 0) << signal << server.Log().toStdString();
        EXPECT_TRUE(std::all_of(editors.begin(), editors.end(), [](const auto& e) { return e->Sent(); })) << signal;
        EXPECT_TRUE(server.Log().contains(QStringLiteral("stopping"))) << signal;
        const std::vector<ReceivedRequest> rows = server.StoredRows();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(storedNames(rows), names) << signal;
        for (const ReceivedRequest& row : rows)
            EXPECT_EQ(row, whole(plain(row.fields.name))) << signal;
    }
}

// Started with hang-ups ignored (nohup), the server outlives its terminal.
TEST_F(FeedbackServerTest, KeepsServingAfterAHangUpWhenStartedToIgnoreIt)
{
    server_.IgnoreHangUp();
    start();
    ASSERT_TRUE(server_.Signal(SIGHUP));
    const Submission request = plain("after the hang-up");
    ScriptedClient& editor = sender(request);
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows(), std::vector<ReceivedRequest>{whole(request)});
    EXPECT_FALSE(server_.Log().contains(QStringLiteral("stopping")));
}

// Requests whose name, e-mail address and text hold the digits 3, 4 and 5, as a
// crowd of editors sends them from `addresses` addresses (127.0.0.2 on).
struct DigitCrowd {
    std::size_t editors;
    int addresses;
    // Connections read at once, one of each address's own; the server's default when 0.
    int readAtOnce = 0;
};

// Sent as the editor sends, each request is split exactly, whatever digits its
// fields hold: one editor after another, a crowd from many addresses, a crowd
// behind one address, read on the shared connections, and a crowd of which two in
// three wait their turn, which comes as the texts of the others arrive. The
// editor's crowds of 300 stand here for those of 1000 that bench/feedback sends.
TEST_F(FeedbackServerTest, SplitsEveryRequestAtThePausesItSawWhateverDigitsItsFieldsHold)
{
    start();
    for (std::size_t n = 0; n < 5; ++n) {
        const Submission request = DigitRequest(n);
        ScriptedClient& editor = sender(request);
        ASSERT_TRUE(waitUntilDone({&editor}));
        ASSERT_TRUE(server_.WaitForStored(n + 1)) << server_.Log().toStdString();
        EXPECT_EQ(server_.StoredRows()[n], whole(request));
    }
}

class DigitCrowdTest : public FeedbackServerTest, public ::testing::WithParamInterface<DigitCrowd> {};

TEST_P(DigitCrowdTest, SplitsEveryRequestOfACrowdAtItsPauses)
{
    const DigitCrowd crowd = GetParam();
    if (crowd.readAtOnce > 0)
        start({QStringLiteral("--max-connections"), QString::number(crowd.readAtOnce),
               QStringLiteral("--max-connections-per-address"), QStringLiteral("1")});
    else
        start();
    std::vector<ScriptedClient*> editors;
    std::map<std::string, Submission> sent;
    for (std::size_t n = 0; n < crowd.editors; ++n) {
        const Submission request = DigitRequest(n);
        sent[request.name] = request;
        editors.push_back(
            &sender(request, QStringLiteral("127.0.0.%1").arg(2 + static_cast<int>(n) % crowd.addresses)));
    }
    ASSERT_TRUE(waitUntilDone(editors, 20s));
    ASSERT_TRUE(server_.WaitForStored(crowd.editors, 20s)) << server_.Log().right(2000).toStdString();
    const std::map<std::string, ReceivedRequest> byName = storedByName();
    ASSERT_EQ(byName.size(), crowd.editors);
    for (const auto& [name, row] : byName)
        EXPECT_EQ(row, whole(sent[name]));
}

INSTANTIATE_TEST_SUITE_P(Crowds, DigitCrowdTest,
                         ::testing::Values(DigitCrowd{300, 30}, DigitCrowd{300, 1}, DigitCrowd{300, 10, 100}),
                         [](const auto& crowd) {
                             return std::to_string(crowd.param.editors) + "From"
                                 + std::to_string(crowd.param.addresses)
                                 + (crowd.param.readAtOnce > 0
                                        ? "Reading" + std::to_string(crowd.param.readAtOnce)
                                        : std::string());
                         });

// Stopped before the e-mail address came until after the text came, the server
// reads both late, in one piece: a row whose fields are not certain by their content
// stays not split.
TEST_F(FeedbackServerTest, KeepsARequestItReadLateNotSplitWhereItsFieldsAreUnsure)
{
    start();
    const Submission request{"Bug", "QWERTZ", "Ann", "u51@example.org", "Hello"};
    std::vector<ScriptedClient::Step> steps = ScriptedClient::Messages(request, kClientPause);
    steps.back().delay = 1500ms;
    ScriptedClient& editor = client(steps);
    // Message 4 comes at 1.5 s, the text at 3 s.
    QTest::qWait(1200);
    ASSERT_TRUE(server_.Signal(SIGSTOP));
    QTest::qWait(2500);
    ASSERT_TRUE(server_.Signal(SIGCONT));
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows()[0], notSplit({"Bug", "QWERTZ", "Ann", "", ""}, "4u51@example.org5Hello"));
}

// The server is held up (stopped here) 0.3 s after the e-mail address came, and the
// text comes meanwhile. It had watched the connection longer than the pause before
// the hold-up began, so what came during it came after a pause of the client's: the
// text begins there, though the address holds a 5. The same holds for a connection
// that waits its turn, whose arrivals the server notes without reading them, and
// for one whose turn comes just before the hold-up: it was empty since the address
// came.
TEST_F(FeedbackServerTest, SplitsAtAPauseItWatchedBeforeItWasHeldUp)
{
    start({QStringLiteral("--max-connections"), QStringLiteral("1"), QStringLiteral("--max-connections-per-address"),
           QStringLiteral("1")});
    struct Case {
        const char* text;
        bool waitsItsTurn;
        bool turnComesBeforeTheHoldUp;
    };
    const Case cases[] = {{"Read at once", false, false},
                          {"Waited its turn", true, false},
                          {"Read from 1.7 s", true, true}};
    std::size_t stored = 0;
    for (const Case& c : cases) {
        ScriptedClient* holder = c.waitsItsTurn ? &client({}, false) : nullptr;
        if (holder) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return holder->Connected(); }, 5000));
            QTest::qWait(200);
        }
        const Submission request{"Bug", "QWERTZ", "Agent 47", "u51@example.org", c.text};
        ScriptedClient& editor = sender(request);
        // Message 4 comes at 1.5 s, the text at 2 s.
        if (c.turnComesBeforeTheHoldUp) {
            QTest::qWait(1700);
            holder->Close();
            QTest::qWait(150);
        } else {
            QTest::qWait(1800);
        }
        ASSERT_TRUE(server_.Signal(SIGSTOP));
        QTest::qWait(700);
        ASSERT_TRUE(server_.Signal(SIGCONT));
        ASSERT_TRUE(waitUntilDone({&editor}));
        if (holder && !c.turnComesBeforeTheHoldUp)
            holder->Close();
        ASSERT_TRUE(server_.WaitForStored(++stored)) << server_.Log().toStdString();
        EXPECT_EQ(server_.StoredRows().back(), whole(request)) << c.text;
    }
}

// The client merged message 4 with the beginning of the text itself, then paused
// inside the text before a digit: nothing tells that from an address ending in
// "5TAG", and the server splits at the pause it saw.
TEST_F(FeedbackServerTest, SplitsAtThePausesItSawWhereTheClientMergedTwoMessages)
{
    start();
    ScriptedClient& merged = client({{0ms, "1Bug"},
                                     {kClientPause, "2QWERTZ"},
                                     {kClientPause, "3Ann"},
                                     {kClientPause, "4a@b.c5TAG"},
                                     {kClientPause, "5 stars"}});
    ASSERT_TRUE(waitUntilDone({&merged}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows(), std::vector<ReceivedRequest>{whole({"Bug", "QWERTZ", "Ann", "a@b.c5TAG", " stars"})});
}

// One editor as the editor sends, digits in every field. The server is stopped, a
// little after it read the address, for a while that ends before the text comes,
// or only after it came. Either way it had read the address alone: once it ran
// again, it found the connection empty before the text came (a pause it saw), or the
// text came after a pause that may lie only where the text's own digit is. The row is
// split exactly however short or long the stop and however soon it began.
TEST_F(FeedbackServerTest, SplitsEveryRequestWhoseAddressItReadAloneWhateverItsOwnHoldUps)
{
    start();
    struct HoldUp {
        int after; // ms after the address was sent
        int length; // ms
    };
    const HoldUp holdUps[] = { { 10, 60 }, { 50, 60 }, { 100, 60 }, { 250, 60 }, { 10, 400 }, { 100, 700 } };
    const Submission request { "Bug", "QWERTZ", "Agent 47", "u51@example.org", "3 4 5 1 2" };
    std::size_t stored = 0;
    for (const HoldUp& holdUp : holdUps) {
        std::vector<ScriptedClient::Step> steps = ScriptedClient::Messages(request, kClientPause);
        const QByteArray text = steps.back().bytes;
        steps.pop_back();
        ScriptedClient& editor = client(steps, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Sent(); }, 10000));
        QElapsedTimer sinceAddress;
        sinceAddress.start();
        QTest::qWait(holdUp.after);
        ASSERT_TRUE(server_.Signal(SIGSTOP));
        const qint64 until = holdUp.after + holdUp.length;
        // The editor's pause, or past it while the server stands still.
        QTest::qWait(static_cast<int>(std::max<qint64>(0, std::min<qint64>(until, 500) - sinceAddress.elapsed())));
        if (until > 500)
            editor.Send(text);
        QTest::qWait(static_cast<int>(std::max<qint64>(0, until - sinceAddress.elapsed())));
        ASSERT_TRUE(server_.Signal(SIGCONT));
        if (until <= 500) {
            // A tenth of a second for the server to run again before the text comes.
            QTest::qWait(static_cast<int>(std::max<qint64>(100, 500 - sinceAddress.elapsed())));
            editor.Send(text);
        }
        editor.Close();
        ASSERT_TRUE(waitUntilDone({ &editor }));
        ASSERT_TRUE(server_.WaitForStored(++stored)) << server_.Log().toStdString();
        EXPECT_EQ(server_.StoredRows().back(), whole(request)) << holdUp.after << " ms, " << holdUp.length << " ms";
    }
}

// Shut after the address, the editor never sent the text: nothing is stored, whatever
// digits the address holds, whether the connection ends with a close or a reset.
TEST_F(FeedbackServerTest, DropsAnEditorShutAfterItsAddressWhateverDigitsItHolds)
{
    start();
    int closed = 0;
    int reset = 0;
    for (const char* address : { "u51@example.org", "ann@example.org", "345@example.org" }) {
        for (const bool resets : { false, true }) {
            const Submission request { "Bug", "QWERTZ", "Agent 47", address, "never sent" };
            std::vector<ScriptedClient::Step> steps = ScriptedClient::Messages(request, kClientPause);
            steps.pop_back();
            ScriptedClient& editor = client(steps, false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Sent(); }, 10000));
            QTest::qWait(200);
            if (resets) {
                editor.Reset();
                ASSERT_TRUE(server_.WaitForLog(QStringLiteral("connection reset before message 5"), ++reset))
                    << address << "\n"
                    << server_.Log().toStdString();
            } else {
                editor.Close();
                ASSERT_TRUE(server_.WaitForLog(QStringLiteral("closed before message 5"), ++closed))
                    << address << "\n"
                    << server_.Log().toStdString();
            }
        }
    }
    ScriptedClient& editor = sender(feedback("after those shut early"));
    ASSERT_TRUE(waitUntilDone({ &editor }));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
    EXPECT_EQ(server_.StoredRows(), std::vector<ReceivedRequest> { whole(feedback("after those shut early")) });
}

TEST_F(FeedbackServerTest, KeepsAStoredRequestWhenTheServerIsKilled)
{
    start();
    const Submission request = feedback("before the crash");
    sender(request);
    ASSERT_TRUE(server_.WaitForStored(1));
    server_.Kill();
    expectRunning_ = false;
    EXPECT_EQ(server_.Stored(), std::vector<Submission>{request});
}

// A database made by another user, which the server's user may only read, or in a
// folder it cannot write: the server refuses to start, naming the file and why,
// rather than take requests it cannot store; and it leaves no file behind that would
// keep the database's own user out. Once the database is writable, it starts.
TEST_F(FeedbackServerTest, RefusesADatabaseItCannotWriteAndLeavesItAsItWas)
{
    expectRunning_ = false;
    if (!test::DropsPrivileges())
        GTEST_SKIP() << "the server's user must differ from the database's: run as root";
    namespace fs = std::filesystem;
    const fs::path folder = server_.Folder().toStdString();
    const fs::path shared = folder / "shared";
    const fs::path closed = folder / "closed";
    fs::create_directories(shared);
    fs::create_directories(closed);
    const std::string database = (shared / "feedback.sqlite").string();
    SubmissionStore(database).Add(std::vector<ReceivedRequest> { whole(feedback("before")) });
    fs::permissions(
        database, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    for (const fs::path& open : { folder, shared })
        fs::permissions(open, fs::perms::all);
    fs::permissions(closed,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    ASSERT_EQ(test::Reaches(database, R_OK), "");
    // A copy of the server in the test's own folder: the build may lie where the
    // server's user cannot enter.
    const std::string program = test::CopyForOtherUsers(folder, { ServerProcess::Program().toStdString() });
    ASSERT_EQ(test::Reaches(program, X_OK), "");

    // Started as the server's own user, it serves a second, then ends as when told
    // to; should the shell be killed, the server goes with it.
    const auto run = [&program](const std::string& file) {
        return test::RunAsUnprivilegedUser("/bin/sh",
            { "-c",
                "setpriv --pdeathsig KILL \"$0\" --port 0 --database \"$1\" & server=$!; sleep 1; kill $server; "
                "wait $server",
                program, file },
            { "PATH=/usr/bin:/bin" });
    };
    const std::pair<std::string, std::string> refused[] = {
        { database, "cannot write the database " + database + ": Permission denied" },
        { (closed / "feedback.sqlite").string(),
            "cannot create the database " + (closed / "feedback.sqlite").string()
                + " in its folder: Permission denied" },
    };
    for (const auto& [file, said] : refused) {
        const test::ChildOutcome outcome = run(file);
        ASSERT_TRUE(outcome.ran) << outcome.failure;
        EXPECT_EQ(outcome.exitCode, 1) << outcome.value;
        EXPECT_NE(outcome.value.find(said), std::string::npos) << outcome.value;
        EXPECT_EQ(outcome.value.find("listening"), std::string::npos) << outcome.value;
    }
    EXPECT_FALSE(fs::exists(database + "-wal"));
    EXPECT_FALSE(fs::exists(database + "-shm"));
    EXPECT_FALSE(fs::exists(closed / "feedback.sqlite"));
    EXPECT_EQ(StoredRequests(database), std::vector<Submission> { feedback("before") });

    fs::permissions(database, fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
    const test::ChildOutcome writable = run(database);
    ASSERT_TRUE(writable.ran) << writable.failure;
    EXPECT_EQ(writable.exitCode, 0) << writable.value;
    EXPECT_NE(writable.value.find("listening"), std::string::npos) << writable.value;
}

// What the server finds under the database's name decides, before it writes
// anything: another program's database is refused and left as it was, byte for
// byte, journal mode included, with no file beside it; the server's own database
// of the first layout is upgraded with its rows; an empty file is a new database.
TEST_F(FeedbackServerTest, TakesOnlyItsOwnDatabaseAndLeavesAnotherProgramsAsItWas)
{
    expectRunning_ = false;
    const std::pair<const char*, std::string> others[] = {
        {"CREATE TABLE submissions(x int); INSERT INTO submissions VALUES (7)",
         "its table submissions lacks the columns id, received, type, program_id, name, email, message and has the "
         "column x, which the server does not write"},
        {"PRAGMA journal_mode=WAL; CREATE TABLE notes(t text)", "it holds no table submissions, but notes"},
    };
    for (const auto& [sql, said] : others) {
        ServerProcess server;
        const std::string database = server.Database();
        ASSERT_EQ(ExecuteSql(database, sql), "");
        const std::string before = test::TempFolder::Read(database);
        const auto beside = [&server] {
            return QDir(server.Folder()).entryList({QStringLiteral("feedback.sqlite*")}, QDir::Files);
        };
        const QStringList files = beside();

        EXPECT_FALSE(server.Start()) << sql;
        EXPECT_EQ(server.WaitForExit(), 1) << sql;
        EXPECT_TRUE(server.Log().contains(
            QString::fromStdString("the database " + database + " is not a feedback database: " + said)))
            << server.Log().toStdString();
        EXPECT_EQ(test::TempFolder::Read(database), before) << sql;
        EXPECT_EQ(beside(), files) << sql;
    }

    for (const bool firstLayout : {true, false}) {
        ServerProcess server;
        if (firstLayout)
            ASSERT_EQ(ExecuteSql(server.Database(), kFirstLayoutDatabase), "");
        else
            std::ofstream(server.Database(), std::ios::binary);
        const std::vector<Submission> rows = firstLayout ? std::vector{kFirstLayoutRow} : std::vector<Submission>{};
        ASSERT_TRUE(server.Start()) << server.Log().toStdString();
        clients_.push_back(std::make_unique<ScriptedClient>(
            server.Port(), ScriptedClient::Messages(feedback("after the upgrade"), kClientPause)));
        clients_.back()->Start();
        ASSERT_TRUE(server.WaitForStored(rows.size() + 1)) << server.Log().toStdString();
        std::vector<Submission> stored = rows;
        stored.push_back(feedback("after the upgrade"));
        EXPECT_EQ(server.Stored(), stored);
        EXPECT_EQ(QueryStored(server.Database(), "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
        EXPECT_EQ(server.Stop(), 0);
    }
}

TEST_F(FeedbackServerTest, RefusesBadSettingsAndABusyPort)
{
    expectRunning_ = false;
    QProcess process;
    test::EndWithThisProcess(process);
    process.setProgram(ServerProcess::Program());
    QFile settings(server_.Folder() + QStringLiteral("/bad.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("port = 10002\nlisten = foo\n");
    settings.close();
    // Each is refused before the server starts, saying why; the database is named
    // last, so that an option missing its value meets another option.
    const std::pair<QStringList, QString> refused[] = {
        {{QStringLiteral("--port"), QStringLiteral("70000")}, QStringLiteral("invalid port \"70000\"")},
        {{QStringLiteral("--bogus")}, QStringLiteral("unknown option \"--bogus\"")},
        {{QStringLiteral("--max-connections")}, QStringLiteral("option --max-connections needs a value")},
        {{QStringLiteral("--listen"), QStringLiteral("foo")}, QStringLiteral("invalid listen \"foo\"")},
        {{QStringLiteral("--listen"), QStringLiteral("localhost")}, QStringLiteral("invalid listen \"localhost\"")},
        {{QStringLiteral("stray")}, QStringLiteral("unexpected argument \"stray\"")},
        {{QStringLiteral("--config"), settings.fileName()}, QStringLiteral("bad.conf:2: invalid listen \"foo\"")},
        {{QStringLiteral("--config"), server_.Folder() + QStringLiteral("/missing.conf")},
         QStringLiteral("cannot read the settings file")},
    };
    for (const auto& [arguments, error] : refused) {
        process.setArguments(arguments + QStringList{QStringLiteral("--database"), server_.Folder() + "/x.sqlite"});
        process.start();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
        const QString said = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(said.contains(error)) << said.toStdString();
    }
    EXPECT_FALSE(QFile::exists(server_.Folder() + "/x.sqlite"));

    process.setArguments({QStringLiteral("--help")});
    process.start();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().contains("--max-connections-per-address <count>"));

    start();
    process.setArguments({QStringLiteral("--port"), QString::number(server_.Port()), QStringLiteral("--database"),
                          server_.Folder() + "/y.sqlite"});
    process.start();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot listen"));
    EXPECT_TRUE(server_.Running());
    EXPECT_EQ(server_.Stop(), 0);
}

} // namespace
} // namespace scrivala
