#include "feedback/FeedbackProtocol.h"
#include "tests/feedback/ScriptedClient.h"
#include "tests/feedback/ServerProcess.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

// The clients pause as long as the editor does.
constexpr auto kClientPause = 500ms;
// Long enough for the clients' pauses, short enough for a quick test.
const QStringList kShortIdleTime{QStringLiteral("--idle-timeout"), QStringLiteral("1.5")};

Submission feedback(const std::string& name)
{
    return {"Feedback", "QWERTZ", name, "author@example.org", "Line 1 of 2\r\nLine 2: 5 stars, 4 you"};
}

ReceivedRequest whole(Submission fields)
{
    ReceivedRequest request;
    request.fields = std::move(fields);
    return request;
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
        if (expectRunning_) {
            EXPECT_TRUE(server_.Running()) << "the server died";
            EXPECT_EQ(server_.Stop(), 0);
        }
    }

    void start(const QStringList& arguments = {})
    {
        ASSERT_TRUE(server_.Start(arguments)) << server_.Log().toStdString();
    }

    ScriptedClient& client(std::vector<ScriptedClient::Step> steps, bool closeAtEnd = true)
    {
        clients_.push_back(std::make_unique<ScriptedClient>(server_.Port(), std::move(steps), closeAtEnd));
        clients_.back()->Start();
        return *clients_.back();
    }

    ScriptedClient& sender(const Submission& request)
    {
        return client(ScriptedClient::Messages(request, kClientPause));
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
    file.write("current-version = Scrivala Beta - Build 1200\nserver-message = Get it where you got this one.\n");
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

TEST_F(FeedbackServerTest, AnswersOnlyTheVersionWhenThereIsNoMessage)
{
    start({QStringLiteral("--current-version"), QStringLiteral("Scrivala Alpha - Build 1118")});
    ScriptedClient& editor = sender({"VersionCheck", "QWERTZ", "", "", "Scrivala Alpha - Build 1118"});
    ScriptedClient& writer = sender(feedback("no answer for feedback"));
    ASSERT_TRUE(waitUntilDone({&editor, &writer}));
    EXPECT_EQ(editor.Arrivals(), QList<QByteArray>{"1Scrivala Alpha - Build 1118"});
    EXPECT_TRUE(writer.Arrivals().isEmpty());
}

TEST_F(FeedbackServerTest, StoresEveryRequestOfTwoHundredConcurrentClients)
{
    start();
    std::vector<ScriptedClient*> editors;
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        names.insert("client " + std::to_string(i));
        editors.push_back(&sender(feedback("client " + std::to_string(i))));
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

    ReceivedRequest notSplit = whole({"Question", "ASDFGH", "", "", ""});
    notSplit.split = false;
    notSplit.unsplit = messagesFrom(droid, 3);
    EXPECT_EQ(server_.StoredRows(), (std::vector<ReceivedRequest>{whole(plain), notSplit}));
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
    std::map<std::string, ReceivedRequest> byName;
    for (const ReceivedRequest& row : server_.StoredRows())
        byName[row.fields.name] = row;
    EXPECT_EQ(byName["just fits"], whole(longest));
    EXPECT_EQ(byName["next to a flood"], whole(feedback("next to a flood")));
    ReceivedRequest cut = whole(oversized);
    cut.fields.text.resize(1000);
    cut.cut = true;
    EXPECT_EQ(byName["too long"], cut);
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

    std::map<std::string, ReceivedRequest> byName;
    for (const ReceivedRequest& row : server_.StoredRows())
        byName[row.fields.name] = row;
    ReceivedRequest possiblyCut = whole(whole5);
    possiblyCut.possiblyCut = true;
    EXPECT_EQ(byName["Ann"], possiblyCut);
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

TEST_F(FeedbackServerTest, RefusesConnectionsBeyondTheLimit)
{
    start({QStringLiteral("--max-connections"), QStringLiteral("3")});
    std::vector<ScriptedClient*> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(&client({}, false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.back()->Connected(); }, 5000));
    }
    ScriptedClient& extra = client({}, false);
    ASSERT_TRUE(waitUntilDone({&extra}));
    EXPECT_TRUE(extra.ClosedByServer());
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("too many connections")));
    for (ScriptedClient* c : waiting) {
        EXPECT_FALSE(c->Done());
        c->Close();
    }
    ASSERT_TRUE(server_.WaitForLog(QStringLiteral("closed before message 5"), 3));
    ScriptedClient& editor = sender(feedback("after the crowd"));
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1));
}

TEST_F(FeedbackServerTest, FitsItsConnectionsIntoTheLimitOfOpenFiles)
{
    ASSERT_TRUE(server_.StartWithFileLimit(64, kShortIdleTime));
    EXPECT_TRUE(server_.Log().contains(QStringLiteral("max-connections lowered to 32")));
    std::vector<ScriptedClient*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(&client({}, false));
    ASSERT_TRUE(waitUntilDone(crowd));
    for (const ScriptedClient* c : crowd)
        EXPECT_TRUE(c->ClosedByServer());
    EXPECT_EQ(server_.Log().count(QStringLiteral("too many connections")), 8);
    EXPECT_FALSE(server_.Log().contains(QStringLiteral("cannot accept")));
    ScriptedClient& editor = sender(feedback("after the crowd went home"));
    ASSERT_TRUE(waitUntilDone({&editor}));
    ASSERT_TRUE(server_.WaitForStored(1)) << server_.Log().toStdString();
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

TEST_F(FeedbackServerTest, RefusesBadSettingsAndABusyPort)
{
    expectRunning_ = false;
    QProcess process;
    process.setProgram(ServerProcess::Program());
    const std::pair<QStringList, int> runs[] = {
        {{QStringLiteral("--port"), QStringLiteral("70000")}, 2},
        {{QStringLiteral("--listen"), QStringLiteral("localhost")}, 1},
        {{QStringLiteral("--config"), server_.Folder() + QStringLiteral("/missing.conf")}, 2},
    };
    for (const auto& [arguments, code] : runs) {
        process.setArguments(arguments + QStringList{QStringLiteral("--database"), server_.Folder() + "/x.sqlite"});
        process.start();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), code) << arguments.join(' ').toStdString();
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
    }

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
