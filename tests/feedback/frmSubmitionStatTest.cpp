/*
 * Tests the submission-status window, which sends the feedback form's five fields over TCP, copies
 * them to send.txt in the current folder, and runs a countdown whose end shows the "Send Time Out"
 * box and enables Retry and OK. A ServerProcess stands in for the real server and reports what it
 * stored and logged, a MisbehavingServer streams oversized answers or stops reading, and
 * DeadPort() gives a port with no listener. The progress bar counts the messages sent, from 0 to
 * 5, and AfterMessage hooks it to act in the middle of a send. Waits use QTest::qWaitFor, so the
 * event loop keeps running the timers and socket while a test waits.
 */
#include "feedback/frmSubmitionStat.h"

#include "feedback/frmFeedback.h"
#include "tests/feedback/FeedbackFixture.h"
#include "tests/feedback/MisbehavingServer.h"
#include "tests/feedback/ServerProcess.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

// Prompt of the box shown when the countdown runs out.
constexpr const char* kTimeOutText =
    "Send timed out, or an error occured.\r\nYou may not be connected to the internet.\r\nOr the server is not "
    "responding.";
// lblInfo text shown for kind 1 as soon as Send is clicked.
constexpr const char* kFeedbackThanks =
    "     Thank you for taking the time to write some feedback.  I will read evrything that is sent in and I "
    "appreciate feedback of both 'Likes' and 'Dislikes' about the program. After all if you dont tell me I can't "
    "change it.";

class SubmissionStatus : public test::FeedbackFixture {
protected:
    // Forms are destroyed before the base teardown, so no window, timer or connection from one
    // test runs on into the next.
    void TearDown() override
    {
        Forms::DestroyAll();
        FeedbackFixture::TearDown();
    }

    void StartServer(const QStringList& arguments = {})
    {
        // On failure the server's log is printed, since it explains why the process did not start.
        ASSERT_TRUE(server.Start(arguments)) << server.Log().toStdString();
    }

    // Runs `action` once, inside the send, when the progress reaches `messages`.
    void AfterMessage(frmSubmitionStat& status, int messages, std::function<void()> action)
    {
        // pbrSend is the context object, so the connection goes away with the bar.
        QObject::connect(status.pbrSend, &QProgressBar::valueChanged, status.pbrSend,
            [messages, action = std::move(action), done = false](int value) mutable {
                if (value == messages && !done) {
                    done = true;
                    action();
                }
            });
    }

    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
    {
        // qWaitFor processes events until the condition holds, and returns false once the timeout
        // in milliseconds has passed.
        return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
    }

    bool WaitForTimeOutBox()
    {
        return WaitUntil([this] {
            // The time-out box is recognised by its title alone, so other boxes shown earlier do
            // not matter.
            return std::any_of(dialogs.boxes.begin(), dialogs.boxes.end(),
                [](const auto& box) { return box.title == "Send Time Out"; });
        });
    }

    // State after a time-out: not sent, countdown stopped, Retry and OK enabled, and the countdown
    // box emptied.
    static void ExpectTimedOut(const frmSubmitionStat& status)
    {
        EXPECT_FALSE(status.blnSent);
        EXPECT_FALSE(status.tmrSend->isActive());
        EXPECT_TRUE(status.cmdRetry->isEnabled());
        EXPECT_TRUE(status.cmdOK->isEnabled());
        EXPECT_EQ(status.txtTime->text(), "");
    }

    ServerProcess server;
};

TEST_F(SubmissionStatus, HasItsDesignControls)
{
    frmSubmitionStat& status = Forms::SubmitionStat();
    EXPECT_EQ(status.windowTitle(), "Submition Status");
    EXPECT_EQ(status.size(), QSize(315, 206));
    EXPECT_EQ(status.Label3->text(),
        "     As always only the data you have provided has been sent. Infact you can view exactly what has "
        "been sent by opening the \"send.txt\" file located in this programs working directory.");
    EXPECT_EQ(status.Label1->text(), "Current Action:");
    EXPECT_EQ(status.cmdRetry->text(), "Retry");
    EXPECT_EQ(status.cmdOK->text(), "OK");
    EXPECT_FALSE(status.cmdRetry->isEnabled());
    EXPECT_FALSE(status.cmdOK->isEnabled());
    EXPECT_FALSE(status.fraAction->isEnabled());
    // One step per field, five in all.
    EXPECT_EQ(status.pbrSend->maximum(), 5);
    EXPECT_EQ(status.pbrSend->value(), 0);
    EXPECT_EQ(status.pbrSend->geometry(), QRect(80, 156, 217, 9));
    EXPECT_EQ(status.txtTime->geometry(), QRect(256, 0, 34, 19));
    EXPECT_FALSE(status.tmrSend->isActive());
    // tmrMoniter runs from the moment the window loads, while tmrSend waits for a send.
    EXPECT_TRUE(status.tmrMoniter->isActive());
    EXPECT_EQ(status.tmrSend->interval(), 500);
    EXPECT_EQ(status.tmrMoniter->interval(), 100);
    // These are the host and port used when the settings file names no host.
    EXPECT_EQ(status.tcpClient->RemoteHost(), "localhost");
    EXPECT_EQ(status.tcpClient->RemotePort(), 10001);
}

// The design leaves "Current Action:" less room than its font needs: the caption
// is as wide as its text, and the action box starts after it and still ends
// where it was designed to, beside the countdown.
TEST_F(SubmissionStatus, TheActionCaptionShowsWhole)
{
    const frmSubmitionStat& status = Forms::SubmitionStat();
    const QLabel& caption = *status.Label1;
    EXPECT_EQ(caption.font().pixelSize(), 10);
    // The caption's contents area must be at least as wide as the text drawn in its 10-pixel font.
    EXPECT_GE(caption.contentsRect().width(), QFontMetrics(caption.font()).horizontalAdvance(caption.text()));
    EXPECT_GE(caption.width(), caption.sizeHint().width());
    EXPECT_FALSE(caption.geometry().intersects(status.txtAction->geometry()));
    // QRect::right() is left + width - 1, so the action box's last column is 256, the column where
    // the countdown box starts.
    EXPECT_EQ(status.txtAction->geometry().right(), 256);
}

TEST_F(SubmissionStatus, TheServerHostComesFromTheSettingsFile)
{
    const struct {
        // An empty file and an empty value both fall back to localhost, and blanks around the
        // value are trimmed.
        const char* settings;
        const char* host;
    } cases[] = {
        { "", "localhost" },
        { "[Feedback]\r\nServerHost=feedback.example.org\r\n", "feedback.example.org" },
        { "[Feedback]\r\nServerHost = 192.0.2.7 \r\n", "192.0.2.7" },
        { "[Feedback]\r\nServerHost=\r\n", "localhost" },
    };
    for (const auto& c : cases) {
        program.Write("AppInfo.ini", c.settings);
        frmSubmitionStat& status = Forms::SubmitionStat();
        EXPECT_EQ(status.tcpClient->RemoteHost(), c.host) << c.settings;
        // Unloading makes the next Forms::SubmitionStat() load again and read the rewritten file.
        status.Unload();
    }
}

TEST_F(SubmissionStatus, AFeedbackArrivesWithAllFiveFieldsAndIsCopiedToSendTxt)
{
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    frmFeedback& feedback = Feedback(1, QStringLiteral("Line 1 of 2\nLine 2: 5 stars, 4 you"));
    feedback.cmdSend->click();
    EXPECT_EQ(status.lblInfo->text(), kFeedbackThanks);
    // OK stays disabled until the exchange ends.
    EXPECT_FALSE(status.cmdOK->isEnabled());

    ASSERT_TRUE(WaitUntil([&] { return status.blnSent; }));
    EXPECT_EQ(status.pbrSend->value(), 5);
    EXPECT_EQ(status.txtAction->text(), "Send Compleated! Thank You.");
    EXPECT_EQ(status.txtTime->text(), "");
    EXPECT_TRUE(status.cmdOK->isEnabled());
    EXPECT_FALSE(status.cmdRetry->isEnabled());
    EXPECT_FALSE(status.tmrSend->isActive());
    EXPECT_FALSE(status.tmrMoniter->isActive());
    // Each field goes out as its digit 1 to 5, then its text, then CRLF. The message's "\n" become
    // CRLF inside field 5.
    EXPECT_EQ(SendCopy(),
        "1Feedback\r\n2QWERTZ\r\n3Ann O'Neil\r\n4ann@example.org\r\n"
        "5Line 1 of 2\r\nLine 2: 5 stars, 4 you\r\n");

    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(server.Stored()[0],
        (Submission {
            "Feedback", "QWERTZ", "Ann O'Neil", "ann@example.org", "Line 1 of 2\r\nLine 2: 5 stars, 4 you" }));
    EXPECT_TRUE(dialogs.boxes.empty());

    // OK after a completed send closes both windows, unlike OK after a time-out.
    status.cmdOK->click();
    EXPECT_FALSE(status.IsLoaded());
    EXPECT_FALSE(feedback.IsLoaded());
    EXPECT_FALSE(feedback.isVisible());
}

TEST_F(SubmissionStatus, AnEmptyNameSendsTheDigitAlone)
{
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    frmFeedback& feedback = Feedback(2, QStringLiteral("It crashed"));
    feedback.txtName->clear();
    feedback.txtEMail->clear();
    feedback.cmdSend->click();
    ASSERT_TRUE(WaitUntil([&] { return status.blnSent; }));
    // An empty name or e-mail still sends its digit and CRLF, as "3\r\n" and "4\r\n".
    EXPECT_EQ(SendCopy(), "1Bug\r\n2QWERTZ\r\n3\r\n4\r\n5It crashed\r\n");
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(server.Stored()[0], (Submission { "Bug", "QWERTZ", "", "", "It crashed" }));
}

TEST_F(SubmissionStatus, AVersionCheckOfTheSameVersionSaysSo)
{
    // The server is told that the current version is the one this build reports, so the check
    // finds nothing newer.
    StartServer({ QStringLiteral("--current-version"), QStringLiteral("Scrivala Alpha - Build 1118") });
    frmSubmitionStat& status = Status(server.Port());
    Feedback(1, QString()).SetType(4);
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.boxes.empty(); }));
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(dialogs.boxes[0].prompt, "No New Versions At This Time.");
    EXPECT_EQ(dialogs.boxes[0].title, "Version Check");
    EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly);
    EXPECT_TRUE(status.blnSent);
    // A version check leaves lblInfo empty, with no thanks text.
    EXPECT_EQ(status.lblInfo->text(), "");
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(server.Stored()[0].text, "Scrivala Alpha - Build 1118");
}

// The boxes come once the five messages are out, so that the user reading them
// does not hold the request back.
TEST_F(SubmissionStatus, ANewerVersionShowsTheVersionAndThenTheServerMessage)
{
    StartServer({ QStringLiteral("--current-version"), QStringLiteral("Scrivala Beta - Build 1200"),
        QStringLiteral("--server-message"), QStringLiteral("Get it now") });
    frmSubmitionStat& status = Status(server.Port());
    std::vector<int> progressAtBox;
    // Each step of the bar records how many boxes were already shown. Five zeros mean no box
    // appeared before the last message went out.
    QObject::connect(status.pbrSend, &QProgressBar::valueChanged, status.pbrSend,
        [&](int) { progressAtBox.push_back(static_cast<int>(dialogs.boxes.size())); });
    Feedback(1, QString()).SetType(4);
    ASSERT_TRUE(WaitUntil([&] { return dialogs.boxes.size() == 2; }));
    // The answer is shown in two boxes: the first has the version and an empty server message, the
    // second an empty version line and the message.
    EXPECT_EQ(dialogs.boxes[0].prompt, "New Version Avalible!\r\nScrivala Beta - Build 1200\r\nServer Message-");
    EXPECT_EQ(dialogs.boxes[1].prompt, "New Version Avalible!\r\n\r\nServer Message-Get it now");
    EXPECT_EQ(dialogs.boxes[1].title, "Version Check");
    EXPECT_EQ(progressAtBox, std::vector<int>({ 0, 0, 0, 0, 0 }));
    EXPECT_TRUE(status.blnSent);
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
}

TEST_F(SubmissionStatus, WithNoServerTheErrorLeadsToTheTimeOut)
{
    frmSubmitionStat& status = Status(DeadPort());
    std::vector<QString> actions;
    // Records every action text, so a passing state such as the error is still seen after later
    // texts replace it.
    QObject::connect(status.txtAction, &QLineEdit::textChanged, status.txtAction,
        [&](const QString& text) { actions.push_back(text); });
    Feedback(1, QStringLiteral("Anyone there?")).cmdSend->click();

    ASSERT_TRUE(WaitForTimeOutBox());
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(dialogs.boxes[0].prompt, kTimeOutText);
    EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly + vbExclamation);
    ExpectTimedOut(status);
    // The countdown stops 20.5 seconds in: 41 ticks of 0.5.
    EXPECT_EQ(status.sngElapsed, 20.5F);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "Error - Server Not Responding"), actions.end());
    // send.txt is only written as messages go out, so a send that never connected leaves none.
    EXPECT_FALSE(std::filesystem::exists(current.File("send.txt")));
}

TEST_F(SubmissionStatus, TheCountdownRunsFrom19Point5AndTimesOutAtTheFortyFirstTick)
{
    frmSubmitionStat& status = Status(DeadPort());
    Feedback(1, QStringLiteral("Anyone there?")).cmdSend->click();
    // Both timers are stopped so that only the hand-driven ticks below move the countdown.
    status.tmrSend->stop();
    status.tmrMoniter->stop();

    std::vector<std::string> shown;
    for (int tick = 1; tick <= 41; ++tick) {
        // Tick n shows 20 - 0.5 * n, so tick 1 shows "19.5" and tick 40 shows "0". Tick 41 would
        // go below zero, so it empties the box and shows the time-out.
        status.tmrSend_Timer();
        shown.push_back(status.txtTime->text().toStdString());
        EXPECT_EQ(dialogs.boxes.size(), tick == 41 ? 1U : 0U) << tick;
    }
    EXPECT_EQ(shown.front(), "19.5");
    EXPECT_EQ(shown[1], "19");
    EXPECT_EQ(shown[38], "0.5");
    EXPECT_EQ(shown[39], "0");
    EXPECT_EQ(shown[40], "");
    ExpectTimedOut(status);
}

TEST_F(SubmissionStatus, OKAfterATimeOutClosesOnlyTheStatusWindow)
{
    frmSubmitionStat& status = Status(DeadPort());
    frmFeedback& feedback = Feedback(1, QStringLiteral("Try again later"));
    feedback.cmdSend->click();
    ASSERT_TRUE(WaitForTimeOutBox());
    status.cmdOK->click();
    EXPECT_FALSE(status.IsLoaded());
    EXPECT_TRUE(feedback.IsLoaded());
    // The form keeps the message, so the user can send it again later.
    EXPECT_EQ(feedback.MessageText(), "Try again later");
}

TEST_F(SubmissionStatus, RetryAfterATimeOutSendsWhenTheServerIsBack)
{
    frmSubmitionStat& status = Status(DeadPort());
    Feedback(3, QStringLiteral("Is it on?")).cmdSend->click();
    ASSERT_TRUE(WaitForTimeOutBox());

    StartServer();
    // The port is moved to the server that has just started, so Retry reaches it.
    status.tcpClient->RemotePort(server.Port());
    status.cmdRetry->click();
    EXPECT_FALSE(status.cmdRetry->isEnabled());
    EXPECT_FALSE(status.cmdOK->isEnabled());
    // Retry restarts the countdown from zero and disables both buttons until the new exchange
    // ends.
    EXPECT_EQ(status.sngElapsed, 0);
    ASSERT_TRUE(WaitUntil([&] { return status.blnSent; }));
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(server.Stored()[0].type, "Question");
}

TEST_F(SubmissionStatus, CancelDuringTheSendClosesBothWindowsAndSendsNoMore)
{
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    frmFeedback& feedback = Feedback(1, QStringLiteral("Never mind"));
    // After the second message the test queues Yes and cancels from the feedback form, in the
    // middle of the send.
    AfterMessage(status, 2, [&] {
        dialogs.answers.push_back(vbYes);
        feedback.cmdCancel->click();
    });
    feedback.cmdSend->click();

    ASSERT_TRUE(WaitUntil([&] { return !status.IsLoaded(); }));
    // The server logs "dropped" for the connection closed before all five fields arrived.
    ASSERT_TRUE(server.WaitForLog(QStringLiteral("dropped"))) << server.Log().toStdString();
    EXPECT_FALSE(feedback.IsLoaded());
    EXPECT_FALSE(status.isVisible());
    EXPECT_FALSE(status.blnSent);
    // Only the two messages sent before the cancel reach the copy.
    EXPECT_EQ(SendCopy(), "1Feedback\r\n2QWERTZ\r\n");
    // The wait gives any message still pending the time to move the bar, which must stay at 2.
    QTest::qWait(3 * 250);
    EXPECT_EQ(status.pbrSend->value(), 2);
    // The only box is the cancel question.
    EXPECT_EQ(dialogs.boxes.size(), 1U);

    // The editor goes on: the next request goes out whole.
    frmSubmitionStat& again = Status(server.Port());
    Feedback(2, QStringLiteral("Second thoughts")).cmdSend->click();
    ASSERT_TRUE(WaitUntil([&] { return again.blnSent; }));
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(server.Stored()[0].text, "Second thoughts");
}

TEST_F(SubmissionStatus, ABrokenConnectionEndsTheSendThroughTheTimeOut)
{
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    // Killing the server after two messages breaks the connection in the middle of the send.
    AfterMessage(status, 2, [&] { server.Kill(); });
    Feedback(1, QStringLiteral("Are you still there?")).cmdSend->click();

    ASSERT_TRUE(WaitForTimeOutBox());
    ExpectTimedOut(status);
    EXPECT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_NE(status.txtAction->text(), "Send Compleated! Thank You.");
    EXPECT_EQ(SendCopy(), "1Feedback\r\n2QWERTZ\r\n");
    // The status window stays loaded, so Retry is still available.
    EXPECT_TRUE(status.IsLoaded());
}

TEST_F(SubmissionStatus, ASecondSendDuringTheSendEndsItThroughTheTimeOutAndRetrySendsAgain)
{
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    frmFeedback& feedback = Feedback(1, QStringLiteral("Patience"));
    AfterMessage(status, 2, [&] {
        // Switching to kind 2 and clicking Send again in the middle of the send ends the first
        // exchange, which then times out.
        feedback.SetType(2);
        feedback.cmdSend->click();
    });
    feedback.cmdSend->click();

    ASSERT_TRUE(WaitForTimeOutBox());
    ExpectTimedOut(status);
    EXPECT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(status.strType, "Bug");
    ASSERT_TRUE(server.WaitForLog(QStringLiteral("dropped"))) << server.Log().toStdString();

    status.cmdRetry->click();
    ASSERT_TRUE(WaitUntil([&] { return status.blnSent; }));
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    // Retry sends the new kind with the texts that were typed before.
    EXPECT_EQ(server.Stored()[0], (Submission { "Bug", "QWERTZ", "Ann O'Neil", "ann@example.org", "Patience" }));
    EXPECT_EQ(SendCopy(), "1Bug\r\n2QWERTZ\r\n3Ann O'Neil\r\n4ann@example.org\r\n5Patience\r\n");
}

TEST_F(SubmissionStatus, ClosingTheFeedbackWindowDuringTheSendStillSendsItsTexts)
{
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    frmFeedback& feedback = Feedback(1, QStringLiteral("Sent anyway"));
    // The form is closed after the second message, and its remaining fields still arrive.
    AfterMessage(status, 2, [&] { feedback.close(); });
    feedback.cmdSend->click();

    ASSERT_TRUE(WaitUntil([&] { return status.blnSent; }));
    EXPECT_FALSE(feedback.IsLoaded());
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(
        server.Stored()[0], (Submission { "Feedback", "QWERTZ", "Ann O'Neil", "ann@example.org", "Sent anyway" }));
}

TEST_F(SubmissionStatus, ASendTxtThatCannotBeWrittenDoesNotStopTheSend)
{
    // A directory at the copy's path makes the copy unwritable. The send still completes and no
    // box appears.
    std::filesystem::create_directory(current.File("send.txt"));
    StartServer();
    frmSubmitionStat& status = Status(server.Port());
    Feedback(1, QStringLiteral("No copy")).cmdSend->click();
    ASSERT_TRUE(WaitUntil([&] { return status.blnSent; }));
    ASSERT_TRUE(server.WaitForStored(1)) << server.Log().toStdString();
    EXPECT_EQ(server.Stored()[0].text, "No copy");
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The current folder is anyone's: a FIFO as "send.txt" neither stalls the send
// nor is replaced, and a link gives way to the copy while the file it named
// keeps its bytes.
TEST_F(SubmissionStatus, AFifoOrALinkAsSendTxtStallsAndOverwritesNothing)
{
    const std::string copy = current.File("send.txt");
    const std::string victim = current.Write("mission.txt", "CreateObject pos=0;0 dir=0 type=Me\r\n");
    StartServer();
    for (const bool fifo : { true, false }) {
        // Opening a FIFO for writing blocks until a reader appears, so a send that opened it
        // plainly would never finish.
        if (fifo)
            ASSERT_EQ(::mkfifo(copy.c_str(), 0666), 0) << std::strerror(errno);
        else
            std::filesystem::create_symlink(victim, copy);

        frmSubmitionStat& status = Status(server.Port());
        Feedback(1, QStringLiteral("Planted")).cmdSend->click();
        ASSERT_TRUE(WaitUntil([&] { return status.blnSent; })) << fifo;
        // Both cases share one server, so it has stored one submission after the first case and
        // two after the second.
        ASSERT_TRUE(server.WaitForStored(fifo ? 1 : 2)) << server.Log().toStdString();
        EXPECT_EQ(server.Stored().back().text, "Planted");

        // symlink_status does not follow links, so in the link case it shows the link itself was
        // replaced by a regular file.
        const auto kind = std::filesystem::symlink_status(copy);
        if (fifo) {
            EXPECT_TRUE(std::filesystem::is_fifo(kind));
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(kind));
            EXPECT_EQ(SendCopy(), "1Feedback\r\n2QWERTZ\r\n3Ann O'Neil\r\n4ann@example.org\r\n5Planted\r\n");
        }
        EXPECT_EQ(test::TempFolder::Read(victim), "CreateObject pos=0;0 dir=0 type=Me\r\n");
        EXPECT_TRUE(dialogs.boxes.empty());
        // OK closes the window, and removing the copy lets the next case plant its own.
        status.cmdOK->click();
        std::filesystem::remove(copy);
    }
}

TEST_F(SubmissionStatus, ClosingTheStatusWindowEndsTheExchange)
{
    frmSubmitionStat& status = Status(DeadPort());
    Feedback(1, QStringLiteral("Bye")).cmdSend->click();
    // Closing the window in the middle of a send stops both timers. The wait that follows confirms
    // no time-out box comes later.
    status.close();
    EXPECT_FALSE(status.IsLoaded());
    EXPECT_FALSE(status.tmrSend->isActive());
    EXPECT_FALSE(status.tmrMoniter->isActive());
    QTest::qWait(100);
    EXPECT_TRUE(dialogs.boxes.empty());

    // A fresh load starts the monitor again, with OK disabled and no info text.
    frmSubmitionStat& again = Forms::SubmitionStat();
    EXPECT_TRUE(again.tmrMoniter->isActive());
    EXPECT_FALSE(again.cmdOK->isEnabled());
    EXPECT_EQ(again.lblInfo->text(), "");
}

// The memory the process holds now, in bytes.
uint64_t ResidentBytes()
{
    // The first two numbers in statm are the total and resident sizes in pages, so the resident
    // count is multiplied by the page size.
    std::ifstream statm("/proc/self/statm");
    uint64_t total = 0;
    uint64_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Whatever the server streams, the editor takes an answer's room of it, drops
// the connection and shows it once; the send it broke into ends in the
// time-out, from which Retry sends again. The server, which can only push what
// the editor's system takes, gets rid of a small part of its answer.
TEST_F(SubmissionStatus, AnAnswerPastItsRoomIsCutOffAndShownOnce)
{
    constexpr uint64_t kHundredMB = 100ULL * 1024 * 1024;
    // Far less than the answers, far more than the systems' buffers on both ends.
    constexpr uint64_t kBound = 40ULL * 1024 * 1024;
    const struct {
        const char* what;
        uint64_t answerBytes;
        bool afterTheTimeOut;
    } cases[] = {
        { "an endless answer", test::MisbehavingServer::kEndless, false },
        { "a 100 MB answer", kHundredMB, false },
        { "an endless answer to a connection made after the time-out", test::MisbehavingServer::kEndless, true },
    };
    // The single box expected: kMaxAnswerBytes - 1 bytes of the stream in the version line, and an
    // empty server message.
    const std::string shown =
        "New Version Avalible!\r\n" + std::string(kMaxAnswerBytes - 1, 'x') + "\r\nServer Message-";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.boxes.clear();
        // Resident memory before the case, so its growth can be bounded by kBound.
        const uint64_t before = ResidentBytes();
        test::MisbehavingServer peer({ c.answerBytes, std::nullopt });
        ASSERT_NE(peer.Port(), 0);
        frmSubmitionStat& status = Status(peer.Port());
        Feedback(1, QStringLiteral("Tell me")).cmdSend->click();
        if (c.afterTheTimeOut) {
            // The countdown runs out before the connection is made.
            status.tmrSend->stop();
            for (int tick = 1; tick <= 41; ++tick)
                status.tmrSend_Timer();
            ASSERT_EQ(dialogs.boxes.size(), 1U);
        }
        // The peer may need longer than the default wait to push data until the connection drops.
        ASSERT_TRUE(WaitUntil([&] { return peer.Done(); }, 15s));
        EXPECT_TRUE(peer.CutOff());
        // The server wrote less than kBound, so the editor stopped reading long before the answer
        // ended.
        EXPECT_LT(peer.Written(), kBound);
        if (!c.afterTheTimeOut) {
            ASSERT_TRUE(WaitForTimeOutBox());
        }
        // A short wait lets any late box appear, so the count below includes it.
        QTest::qWait(100);

        std::vector<std::string> answers;
        for (const auto& box : dialogs.boxes)
            if (box.title == "Version Check")
                answers.push_back(box.prompt);
        EXPECT_EQ(answers, std::vector<std::string> { shown });
        // Two boxes: the cut-off answer and the time-out.
        EXPECT_EQ(dialogs.boxes.size(), 2U);
        ExpectTimedOut(status);
        EXPECT_LT(ResidentBytes(), before + kBound);
        // Unloading lets the next case start with a fresh window.
        status.Unload();
    }
}

// The request goes out only as far as the server's side takes it: the editor
// waits for the acknowledgement of every byte within the countdown, and
// without it the send ends in the time-out, from which Retry sends again.
TEST_F(SubmissionStatus, ARequestTheServerDoesNotTakeIsNotReportedSent)
{
    test::MisbehavingServer peer({ std::nullopt, 4096 });
    ASSERT_NE(peer.Port(), 0);
    frmSubmitionStat& status = Status(peer.Port());
    QString message;
    // Builds a message of at least 1 MiB, far more than this peer takes.
    while (message.size() < 1024 * 1024)
        message += QStringLiteral("A line of a long message, one of many that the server never reads.\n");
    Feedback(1, message).cmdSend->click();

    ASSERT_TRUE(WaitForTimeOutBox());
    // All five messages were handed over, yet the send is not reported as complete without the
    // peer's acknowledgement.
    EXPECT_EQ(status.pbrSend->value(), 5);
    EXPECT_NE(status.txtAction->text(), "Send Compleated! Thank You.");
    ExpectTimedOut(status);
    EXPECT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(status.sngElapsed, 20.5F);
    // After the time-out the connection is no longer open.
    EXPECT_NE(status.tcpClient->State(), kTcpConnected);
}

// Pictures of the two windows after a time-out, kept in the build folder for people to look at.
TEST_F(SubmissionStatus, ScreenshotsShowBothWindows)
{
    frmSubmitionStat& status = Status(DeadPort());
    frmFeedback& feedback = Feedback(3, QStringLiteral("How do I place a bot?\nAnd turn it?"));
    feedback.cmdSend->click();
    ASSERT_TRUE(WaitForTimeOutBox());

    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    // SCRIVALA_BIN_DIR must be set, and the pictures go to a "screenshots" folder beside it.
    ASSERT_NE(binDir, nullptr);
    const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    for (const auto& [window, name] : { std::pair<QWidget*, const char*> { &feedback, "feedback.png" },
             std::pair<QWidget*, const char*> { &status, "submition-status.png" } }) {
        const QImage shot = window->grab().toImage();
        // grab() must cover the whole window, so the picture has the window's size.
        ASSERT_EQ(shot.size(), window->size()) << name;
        EXPECT_TRUE(shot.save(QString::fromStdString((folder / name).string()))) << name;
    }
}

} // namespace
} // namespace scrivala
