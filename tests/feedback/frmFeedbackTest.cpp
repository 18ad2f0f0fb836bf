/*
 * Tests the feedback form: its design texts, geometry and tab order, how SetType changes labels,
 * caption and strType for each kind, the check of starred fields before a send, and how name and
 * e-mail are written to the settings file on every keystroke. Tests get the form from
 * Forms::Feedback() or from the fixture's Feedback(kind, text) helper. They watch message boxes
 * through the fixture's dialogs record and queue replies in dialogs.answers before a click that
 * asks. Several tests pair the form with a status window from Status(DeadPort()), so a send starts
 * but reaches no server.
 */
#include "feedback/frmFeedback.h"

#include "feedback/frmSubmitionStat.h"
#include "tests/feedback/FeedbackFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace scrivala {
namespace {

using FeedbackWindow = test::FeedbackFixture;

// The geometry is relative to the parent widget, so txtProgID at (88, 0) sits inside fraProgID and
// not at the form's top edge.
QRect Place(const QWidget* control)
{
    return control->geometry();
}

// The control that Tab moves on to from `control`.
const QWidget* NextTabStop(const QWidget* control)
{
    // The focus chain is circular, so the walk stops when it comes back to `control`.
    // isEnabledTo(window) also skips controls that are disabled through a parent, such as the
    // Program ID box inside the disabled frame.
    for (const QWidget* next = control->nextInFocusChain(); next != control; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabledTo(control->window()))
            return next;
    }
    // Reached when no other control in the chain takes Tab focus.
    return nullptr;
}

TEST_F(FeedbackWindow, HasItsDesignControls)
{
    frmFeedback& feedback = Forms::Feedback();
    EXPECT_EQ(feedback.size(), QSize(562, 357));
    EXPECT_EQ(feedback.windowTitle(), "Feedback Submission");
    EXPECT_EQ(feedback.lblMain->text(), "*Feedback:");
    EXPECT_EQ(feedback.Label1->text(), "*Program ID:");
    EXPECT_EQ(feedback.lblName->text(), "Name:");
    EXPECT_EQ(feedback.lblEMail->text(), "E-Mail Address:");
    EXPECT_EQ(feedback.cmdSend->text(), "Send");
    EXPECT_EQ(feedback.cmdCancel->text(), "Cancel");
    EXPECT_EQ(
        feedback.txtProgID->toolTip(), "This is a random number that was genorated when you installed this program.");
    EXPECT_EQ(feedback.cmdSend->toolTip(), "Send Data To Server");
    EXPECT_EQ(feedback.cmdCancel->toolTip(), "Abort Transmition");
    EXPECT_EQ(Place(feedback.txtMain), QRect(8, 24, 545, 241));
    EXPECT_EQ(Place(feedback.fraProgID), QRect(8, 280, 217, 19));
    EXPECT_EQ(Place(feedback.txtProgID), QRect(88, 0, 129, 19));
    EXPECT_EQ(Place(feedback.txtEMail), QRect(96, 328, 129, 19));
    EXPECT_EQ(Place(feedback.cmdCancel), QRect(464, 322, 89, 25));
    // The frame is disabled, so the Program ID box is neither editable nor a tab stop, and the
    // expected order below leaves it out.
    EXPECT_FALSE(feedback.fraProgID->isEnabled());
    // strType stays empty until SetType is first called.
    EXPECT_TRUE(feedback.strType.empty());

    const QWidget* order[] = { feedback.txtMain, feedback.txtName, feedback.txtEMail, feedback.cmdSend,
        feedback.cmdCancel };
    // Compares each adjacent pair, four in all; streaming `i` names the pair that failed.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(NextTabStop(order[i]), order[i + 1]) << i;
}

// The expected values are those the fixture starts with, and the settings checks show that loading
// the form writes them back.
TEST_F(FeedbackWindow, LoadFillsTheBoxesFromTheSettingsAndWritesThemBack)
{
    frmFeedback& feedback = Forms::Feedback();
    EXPECT_EQ(feedback.txtProgID->text(), "QWERTZ");
    EXPECT_EQ(feedback.txtName->text(), "Ann O'Neil");
    EXPECT_EQ(feedback.txtEMail->text(), "ann@example.org");
    EXPECT_EQ(Settings().Value("User Info", "Name"), "Ann O'Neil");
    EXPECT_EQ(Settings().Value("User Info", "EMail"), "ann@example.org");
}

TEST_F(FeedbackWindow, SetTypeSetsTheTextsOfTheKind)
{
    const struct {
        int16_t kind;
        const char* main;
        const char* caption;
        const char* eMail;
        const char* type;
    } kinds[] = {
        { 1, "*Feedback:", "Feedback Submission", "E-Mail Address:", "Feedback" },
        { 2, "*Bug:", "Bug Report", "E-Mail Address:", "Bug" },
        { 3, "*Question:", "Ask A Question", "*E-Mail Address:", "Question" },
    };
    frmFeedback& feedback = Forms::Feedback();
    for (const auto& k : kinds) {
        feedback.SetType(k.kind);
        EXPECT_EQ(feedback.lblMain->text(), k.main) << k.kind;
        EXPECT_EQ(feedback.windowTitle(), k.caption) << k.kind;
        EXPECT_EQ(feedback.lblEMail->text(), k.eMail) << k.kind;
        EXPECT_EQ(feedback.strType, k.type) << k.kind;
    }
    // Any kind outside 1 to 4 falls through to the Question texts. The values cover zero, one past
    // the highest kind, a negative value and the int16_t maximum.
    for (int16_t other : { int16_t(0), int16_t(5), int16_t(-1), int16_t(32767) }) {
        feedback.SetType(other);
        EXPECT_EQ(feedback.windowTitle(), "Ask A Question") << other;
        EXPECT_EQ(feedback.strType, "Question") << other;
    }
    // None of these kinds opened the status window, which only kind 4 does when it is set.
    EXPECT_FALSE(Forms::ExistingSubmitionStat());
}

TEST_F(FeedbackWindow, SwitchingTheKindKeepsTheTypedTexts)
{
    frmFeedback& feedback = Feedback(1, QStringLiteral("Line 1\nLine 2"));
    // The e-mail is cleared so that the check below shows kind 3 only stars its label and does not
    // fill the box.
    feedback.txtEMail->clear();
    feedback.SetType(3);
    EXPECT_EQ(feedback.MessageText(), "Line 1\r\nLine 2");
    EXPECT_EQ(feedback.lblEMail->text(), "*E-Mail Address:");
    EXPECT_EQ(feedback.txtEMail->text(), "");
}

TEST_F(FeedbackWindow, VersionCheckSendsTheVersionTextAtOnce)
{
    // A dead port lets the send begin without any server, so only its start is checked.
    frmSubmitionStat& status = Status(DeadPort());
    frmFeedback& feedback = Feedback(1, QStringLiteral("typed"));
    feedback.SetType(4);
    EXPECT_EQ(feedback.windowTitle(), "Version Check");
    EXPECT_EQ(feedback.lblMain->text(), "*VersionCheck:");
    // Kind 4 replaces the typed "typed" with the version text.
    EXPECT_EQ(feedback.MessageText(), "Scrivala Alpha - Build 1118");
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.strType, "VersionCheck");
    EXPECT_TRUE(status.tmrSend->isActive());
    // No box appears, so the version check skips the starred-field check.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The message and Program ID are required for every kind, and the e-mail only for kind 3.
TEST_F(FeedbackWindow, SendNeedsTheStarredFields)
{
    const struct {
        int16_t kind;
        const char* message;
        const char* id;
        const char* eMail;
        bool sent;
    } cases[] = {
        { 1, "Nice", "QWERTZ", "", true },
        { 2, "Broken", "QWERTZ", "", true },
        { 3, "Why?", "QWERTZ", "", false },
        { 3, "Why?", "QWERTZ", "a@b.c", true },
        { 1, "", "QWERTZ", "a@b.c", false },
        { 2, "Broken", "", "a@b.c", false },
    };
    for (const auto& c : cases) {
        // Each case starts with no forms and no boxes, so a window or box left by an earlier case
        // cannot pass for this one.
        Forms::DestroyAll();
        dialogs.boxes.clear();
        // Creating the status window and unloading it at once means ExistingSubmitionStat() below
        // is never null, and IsLoaded() reflects only what the click did.
        Status(DeadPort()).Unload();
        frmFeedback& feedback = Feedback(c.kind, QString::fromLatin1(c.message));
        feedback.txtProgID->setText(QString::fromLatin1(c.id));
        feedback.txtEMail->setText(QString::fromLatin1(c.eMail));
        feedback.cmdSend->click();

        const bool sent = Forms::ExistingSubmitionStat()->IsLoaded();
        EXPECT_EQ(sent, c.sent) << c.kind << " \"" << c.message << "\" \"" << c.eMail << "\"";
        if (c.sent) {
            EXPECT_TRUE(dialogs.boxes.empty());
        } else {
            ASSERT_EQ(dialogs.boxes.size(), 1U);
            EXPECT_EQ(dialogs.boxes[0].prompt, "Fields with a '*' near them are required.");
            EXPECT_EQ(dialogs.boxes[0].title, "Missing Field");
            EXPECT_EQ(dialogs.boxes[0].style, vbOKOnly);
            EXPECT_TRUE(feedback.isVisible());
        }
    }
}

TEST_F(FeedbackWindow, EveryKeystrokeOfTheNameIsWrittenAndKeptForTheNextStart)
{
    frmFeedback& feedback = Feedback(1, QString());
    feedback.txtName->clear();
    EXPECT_EQ(Settings().Value("User Info", "Name"), "");
    // Blanks included: the text is written as typed.
    const std::string typed = "Bo b ";
    // After n keys the file must hold the first n typed characters as a whole line. After three
    // keys that is "\nName=Bo \r\n", and the newline and CRLF stop a longer or shorter name from
    // matching.
    for (size_t n = 1; n <= typed.size(); ++n) {
        QTest::keyClick(feedback.txtName, typed[n - 1]);
        const std::string file = test::TempFolder::Read(program.File("AppInfo.ini"));
        EXPECT_NE(file.find("\nName=" + typed.substr(0, n) + "\r\n"), std::string::npos) << file;
        EXPECT_EQ(gUserName, typed.substr(0, n));
    }
    // One key appends to the e-mail the fixture started with.
    QTest::keyClicks(feedback.txtEMail, "x");
    EXPECT_EQ(Settings().Value("User Info", "EMail"), "ann@example.orgx");

    // Reloading from the file gives "Bo b": the trailing blank written with the fifth key does not
    // come back through ReadUserSettings.
    Forms::DestroyAll();
    ResetUserSettings();
    ReadUserSettings();
    EXPECT_EQ(Forms::Feedback().txtName->text(), "Bo b");
    EXPECT_EQ(Forms::Feedback().txtEMail->text(), "ann@example.orgx");
}

TEST_F(FeedbackWindow, EightBitUserTextsGoOutAsTheyCameIn)
{
    gUserName = "Zo\xEB M\xC3\xBCller";
    // A leading EF BB BF is a character of the text, not a byte-order mark.
    gUserEMail = "\xEF\xBB\xBFzo\xEB@example.org";
    frmFeedback& feedback = Feedback(1, QStringLiteral("x"));

    // NameText and EMailText return the stored bytes unchanged, whether or not they are valid
    // UTF-8.
    EXPECT_EQ(feedback.NameText(), "Zo\xEB M\xC3\xBCller");
    EXPECT_EQ(feedback.EMailText(), "\xEF\xBB\xBFzo\xEB@example.org");
    EXPECT_TRUE(feedback.txtName->text().endsWith(QStringLiteral("M\u00FCller")));
    EXPECT_EQ(Settings().Value("User Info", "Name"), "Zo\xEB M\xC3\xBCller");

    QTest::keyClick(feedback.txtName, Qt::Key_End);
    QTest::keyClick(feedback.txtName, Qt::Key_S);
    // A key typed at the end adds one byte and keeps every earlier byte as it was.
    EXPECT_EQ(gUserName, "Zo\xEB M\xC3\xBCllers");
}

TEST_F(FeedbackWindow, AnUnwritableSettingsFileStillKeepsTheNameInMemory)
{
    // Pointing gAppPath at a missing folder makes the settings write fail, yet gUserName still
    // follows the box.
    gAppPath = program.File("no such folder");
    frmFeedback& feedback = Feedback(1, QString());
    feedback.txtName->setText(QStringLiteral("Cy"));
    EXPECT_EQ(gUserName, "Cy");
}

TEST_F(FeedbackWindow, EachLoadStartsWithAnEmptyMessage)
{
    // Kind 2 is used so that the caption check after reloading shows the kind was reset as well.
    frmFeedback& feedback = Feedback(2, QStringLiteral("lost"));
    feedback.txtName->setText(QStringLiteral("Dee"));
    feedback.close();
    EXPECT_FALSE(feedback.IsLoaded());

    frmFeedback& again = Forms::Feedback();
    EXPECT_EQ(&again, &feedback);
    EXPECT_EQ(again.MessageText(), "");
    EXPECT_EQ(again.txtName->text(), "Dee");
    EXPECT_EQ(again.windowTitle(), "Feedback Submission");
    EXPECT_TRUE(again.strType.empty());
}

TEST_F(FeedbackWindow, CancelAsksAndOnYesClosesBothWindows)
{
    frmSubmitionStat& status = Status(DeadPort());
    frmFeedback& feedback = Feedback(1, QStringLiteral("Nice"));
    feedback.cmdSend->click();
    ASSERT_TRUE(status.isVisible());

    // The reply is queued before the click. vbNo keeps both windows and the send.
    dialogs.answers.push_back(vbNo);
    feedback.cmdCancel->click();
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(dialogs.boxes[0].prompt, "Do you realy want to cancel?");
    EXPECT_EQ(dialogs.boxes[0].title, "Cancel");
    // The style is the sum of the two button and icon flags.
    EXPECT_EQ(dialogs.boxes[0].style, vbYesNo + vbExclamation);
    EXPECT_TRUE(feedback.isVisible());
    EXPECT_TRUE(status.isVisible());

    // vbYes unloads both windows, stops the countdown and closes the connection.
    dialogs.answers.push_back(vbYes);
    feedback.cmdCancel->click();
    EXPECT_FALSE(feedback.isVisible());
    EXPECT_FALSE(feedback.IsLoaded());
    EXPECT_FALSE(status.isVisible());
    EXPECT_FALSE(status.IsLoaded());
    EXPECT_FALSE(status.tmrSend->isActive());
    EXPECT_EQ(status.tcpClient->State(), kTcpClosed);
}

} // namespace
} // namespace scrivala
