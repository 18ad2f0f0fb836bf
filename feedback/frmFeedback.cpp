/*
 * Builds the feedback window from fixed twip positions, shows and hides it, switches it between
 * the four request kinds and checks the required boxes before handing the send to the submission
 * status window. That window reads the box texts back through MessageText, ProgIDText, NameText
 * and EMailText. The name and e-mail boxes write each change to the user settings file and to
 * gUserName and gUserEMail. Form_Load must name the settings file before it fills those boxes,
 * since filling them fires the change handlers.
 */
#include "feedback/frmFeedback.h"

#include "feedback/FeedbackProtocol.h"
#include "feedback/frmSubmitionStat.h"
#include "platform/DialogFont.h"
#include "platform/Dialogs.h"
#include "platform/QtText8.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace scrivala {

namespace {

// Section of the user settings file that holds the Name and EMail keys.
constexpr const char* kUserInfo = "User Info";

// Captions of one request kind; `type` becomes strType, the type word handed to the status window.
struct RequestKind {
    const char* mainCaption;
    const char* windowCaption;
    const char* eMailCaption;
    std::string_view type;
};

// A star marks a box that must not be empty: the e-mail address only for a question.
constexpr std::array<RequestKind, 4> kRequestKinds { {
    { "*Feedback:", "Feedback Submission", "E-Mail Address:", kTypeFeedback },
    { "*Bug:", "Bug Report", "E-Mail Address:", kTypeBug },
    { "*Question:", "Ask A Question", "*E-Mail Address:", kTypeQuestion },
    { "*VersionCheck:", "Version Check", "E-Mail Address:", kTypeVersionCheck },
} };
// One-based number of the version check entry, compared with SetType's argument before it becomes
// an index.
constexpr int16_t kVersionCheckKind = 4;

QString qText(const std::string& text)
{
    return Text8ToQt(text);
}

std::string text8(const QString& text)
{
    return QtToText8(text);
}

// Plain text, so a caption is shown exactly as written and never read as rich text.
QLabel* label(const char* caption, QWidget* parent, QRect place)
{
    auto* control = new QLabel(QString::fromLatin1(caption), parent);
    control->setGeometry(place);
    control->setTextFormat(Qt::PlainText);
    return control;
}

QLineEdit* textBox(QWidget* parent, QRect place)
{
    auto* control = new QLineEdit(parent);
    control->setGeometry(place);
    return control;
}

} // namespace

frmFeedback::frmFeedback()
    : QWidget(nullptr, Qt::Window)
{
    setFixedSize(TwipsToPixels(8430), TwipsToPixels(5355));
    UseDialogFont(*this);

    lblMain = label("", this, TwipsRect(120, 120, 2055, 255));

    txtMain = new QPlainTextEdit(this);
    txtMain->setGeometry(TwipsRect(120, 360, 8175, 3615));
    // No wrapping, with both scroll bars always shown.
    txtMain->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of typing a tab, so the tab order set below can leave the
    // message box.
    txtMain->setTabChangesFocus(true);

    // Disabled, the frame leaves the id readable but not editable.
    fraProgID = new QWidget(this);
    fraProgID->setGeometry(TwipsRect(120, 4200, 3255, 285));
    fraProgID->setEnabled(false);
    // Each label may use the room up to its box; the design widths suit a narrower font.
    Label1 = label("*Program ID:", fraProgID, TwipsRect(0, 30, 1320, 255));
    txtProgID = textBox(fraProgID, TwipsRect(1320, 0, 1935, 285));
    txtProgID->setToolTip(
        QStringLiteral("This is a random number that was genorated when you installed this program."));

    lblName = label("Name:", this, TwipsRect(120, 4590, 1320, 255));
    txtName = textBox(this, TwipsRect(1440, 4560, 1935, 285));
    // Connected before ShowDesignState runs, which clears the boxes with their signals blocked, so
    // building the window writes nothing to the settings.
    connect(txtName, &QLineEdit::textChanged, this, &frmFeedback::txtName_Change);

    lblEMail = label("", this, TwipsRect(120, 4950, 1320, 255));
    txtEMail = textBox(this, TwipsRect(1440, 4920, 1935, 285));
    connect(txtEMail, &QLineEdit::textChanged, this, &frmFeedback::txtEMail_Change);

    cmdSend = new QPushButton(QStringLiteral("Send"), this);
    cmdSend->setGeometry(TwipsRect(6960, 4350, 1335, 375));
    cmdSend->setToolTip(QStringLiteral("Send Data To Server"));
    connect(cmdSend, &QPushButton::clicked, this, &frmFeedback::cmdSend_Click);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(TwipsRect(6960, 4830, 1335, 375));
    cmdCancel->setToolTip(QStringLiteral("Abort Transmition"));
    connect(cmdCancel, &QPushButton::clicked, this, &frmFeedback::cmdCancel_Click);

    // The program id box lies in the disabled frame and is left out of the chain.
    setTabOrder(txtMain, txtName);
    setTabOrder(txtName, txtEMail);
    setTabOrder(txtEMail, cmdSend);
    setTabOrder(cmdSend, cmdCancel);

    ShowDesignState();
}

frmFeedback::~frmFeedback() = default;

void frmFeedback::Load()
{
    // A second Load keeps what the user has typed; only the first runs Form_Load.
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void frmFeedback::Show()
{
    Load();
    show();
    raise();
    activateWindow();
}

void frmFeedback::Unload()
{
    // Only hides: the controls keep their texts for a send still running.
    loaded_ = false;
    hide();
}

void frmFeedback::closeEvent(QCloseEvent* event)
{
    // Accepting the close hides the window; with the flag cleared, the next Show reloads it.
    loaded_ = false;
    event->accept();
}

// The controls as a fresh load finds them; no change handler runs.
void frmFeedback::ShowDesignState()
{
    // Entry 0 holds the feedback captions. strType is cleared, so it stays empty until SetType
    // runs.
    setWindowTitle(QString::fromLatin1(kRequestKinds[0].windowCaption));
    lblMain->setText(QString::fromLatin1(kRequestKinds[0].mainCaption));
    lblEMail->setText(QString::fromLatin1(kRequestKinds[0].eMailCaption));
    txtMain->clear();
    txtProgID->clear();
    // The blockers last to the end of the function, so clearing does not write empty strings to
    // the file and the globals.
    const QSignalBlocker quietName(txtName);
    const QSignalBlocker quietEMail(txtEMail);
    txtName->clear();
    txtEMail->clear();
    strType.clear();
}

void frmFeedback::Form_Load()
{
    ShowDesignState();
    // Set before the boxes are filled below, so the writes their handlers make go to this file.
    iniUser.FileName(UserSettingsFile());
    txtProgID->setText(qText(gAppID));
    // Filling the boxes is a change of their texts: it writes them back to the file.
    txtName->setText(qText(gUserName));
    txtEMail->setText(qText(gUserEMail));
}

void frmFeedback::SetType(int16_t Value)
{
    // Only 1 to 4 pass. For example, 3 picks index 2, the question captions, while 0 or 5 change
    // nothing.
    if (Value < 1 || Value > static_cast<int16_t>(kRequestKinds.size()))
        return;
    const RequestKind& kind = kRequestKinds[static_cast<size_t>(Value - 1)];
    lblMain->setText(QString::fromLatin1(kind.mainCaption));
    setWindowTitle(QString::fromLatin1(kind.windowCaption));
    lblEMail->setText(QString::fromLatin1(kind.eMailCaption));
    strType = kind.type;
    // The message box gets gVersionText and the send starts at once; the required-field check in
    // cmdSend_Click still applies.
    if (Value == kVersionCheckKind) {
        txtMain->setPlainText(qText(gVersionText));
        cmdSend_Click();
    }
}

// Every keystroke is written, unchecked; a file that cannot be written is not reported.
void frmFeedback::txtName_Change()
{
    const std::string text = NameText();
    iniUser.INIWriteString(kUserInfo, "Name", text);
    gUserName = text;
}

void frmFeedback::txtEMail_Change()
{
    const std::string text = EMailText();
    iniUser.INIWriteString(kUserInfo, "EMail", text);
    gUserEMail = text;
}

void frmFeedback::cmdSend_Click()
{
    // The message and the program id are always required, the e-mail only for a question; an empty
    // strType counts as not a question.
    if (txtMain->toPlainText().isEmpty() || txtProgID->text().isEmpty()
        || (txtEMail->text().isEmpty() && strType == kTypeQuestion)) {
        MsgBox("Fields with a '*' near them are required.", vbOKOnly, "Missing Field", this);
        return;
    }
    // Show loads the status window first, and its Form_Load sets the server host and port before
    // SendData.
    frmSubmitionStat& status = Forms::SubmitionStat();
    status.Show();
    status.SendData(strType);
}

void frmFeedback::cmdCancel_Click()
{
    // Only a Yes answer cancels.
    if (MsgBox("Do you realy want to cancel?", vbYesNo + vbExclamation, "Cancel", this) != vbYes)
        return;
    // Unloading the status window stops its timers and any send in progress.
    if (frmSubmitionStat* status = Forms::ExistingSubmitionStat(); status && status->IsLoaded())
        status->Unload();
    Unload();
}

std::string frmFeedback::MessageText() const
{
    QString text = txtMain->toPlainText();
    // The box separates lines with LF; "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text8(text);
}

std::string frmFeedback::ProgIDText() const
{
    return text8(txtProgID->text());
}

std::string frmFeedback::NameText() const
{
    return text8(txtName->text());
}

std::string frmFeedback::EMailText() const
{
    return text8(txtEMail->text());
}

} // namespace scrivala
