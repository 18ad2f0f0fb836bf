#include "feedback/frmSubmitionStat.h"

#include "feedback/FeedbackServerHost.h"
#include "feedback/frmFeedback.h"
#include "feedback/modWait.h"
#include "platform/DialogFont.h"
#include "platform/Dialogs.h"
#include "platform/FitCaption.h"
#include "platform/Numbers.h"
#include "platform/TcpClientControl.h"
#include "platform/Twips.h"
#include "platform/TwipsRect.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

namespace scrivala {

namespace {

constexpr float kTimeOut = 20.0F;
constexpr float kTickSeconds = 0.5F;
// After a connection error the time-out box comes two ticks later.
constexpr float kElapsedAfterError = 19.5F;
// How often the send looks whether the server's side has acknowledged the request.
constexpr float kDeliveryCheck = 0.05F;
// Between the action caption and its text box.
constexpr int kCaptionGap = 2;

constexpr std::array<const char*, 10> kStateTexts {
    "Closed",
    "Open",
    "Listening",
    "Connection pending",
    "Resolving host",
    "Host resolved",
    "Connecting",
    "Connected",
    "Closing the connection",
    "Error - Server Not Responding",
};

std::optional<QString> stateText(int16_t state)
{
    if (state < 0 || state >= static_cast<int16_t>(kStateTexts.size()))
        return std::nullopt;
    return QString::fromLatin1(kStateTexts[static_cast<size_t>(state)]);
}

// The thank-you text of a type word; nothing for a version check.
const char* thankYou(const std::string& type)
{
    if (type == kTypeFeedback)
        return "     Thank you for taking the time to write some feedback.  I will read evrything that is sent in "
               "and I appreciate feedback of both 'Likes' and 'Dislikes' about the program. After all if you dont "
               "tell me I can't change it.";
    if (type == kTypeQuestion)
        return "     Thank you for taking the time to ask a question. I will reply to the E-Mail address entered as "
               "soon as I can.";
    if (type == kTypeBug)
        return "     Thank you for taking the time to Report a BUG. I'll do what I can to fix this problem as soon "
               "as I can. You may think a BUG is obvious but report it any way you may be the first to find or "
               "report this problem. If I dont know it's broken I can't fix it.";
    return nullptr;
}

QLabel* label(const QString& caption, QWidget* parent, QRect place)
{
    auto* control = new QLabel(caption, parent);
    control->setGeometry(place);
    control->setTextFormat(Qt::PlainText);
    return control;
}

QLabel* paragraph(const QString& caption, QWidget* parent, QRect place)
{
    QLabel* control = label(caption, parent, place);
    control->setWordWrap(true);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

} // namespace

frmSubmitionStat::frmSubmitionStat()
    : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("Submition Status"));
    setFixedSize(TwipsToPixels(4725), TwipsToPixels(3090));
    UseDialogFont(*this);

    Label3 = paragraph(QStringLiteral("     As always only the data you have provided has been sent. Infact you can "
                                      "view exactly what has been sent by opening the \"send.txt\" file located in "
                                      "this programs working directory."),
        this, TwipsRect(240, 0, 4095, 855));
    lblInfo = paragraph(QString(), this, TwipsRect(240, 840, 4215, 975));

    // Disabled, the frame leaves its boxes readable but not editable.
    fraAction = new QWidget(this);
    fraAction->setGeometry(TwipsRect(120, 2040, 4455, 375));
    fraAction->setEnabled(false);
    Label1 = label(QStringLiteral("Current Action:"), fraAction, TwipsRect(0, 30, 1095, 255));
    txtAction = new QLineEdit(fraAction);
    txtAction->setGeometry(TwipsRect(1080, 0, 2775, 285));
    // The design leaves the caption less room than its font needs; the action box
    // gives up the difference and still ends where it was designed to.
    FitCaption(*Label1, *txtAction, kCaptionGap, txtAction->geometry().right());
    txtTime = new QLineEdit(fraAction);
    txtTime->setGeometry(TwipsRect(3840, 0, 510, 285));
    connect(txtTime, &QLineEdit::textChanged, this, &frmSubmitionStat::txtTime_Change);

    pbrSend = new QProgressBar(this);
    pbrSend->setGeometry(TwipsRect(1200, 2340, 3255, 135));
    pbrSend->setRange(0, kMessageCount);
    pbrSend->setTextVisible(false);

    cmdRetry = new QPushButton(QStringLiteral("Retry"), this);
    cmdRetry->setGeometry(TwipsRect(2520, 2520, 975, 375));
    connect(cmdRetry, &QPushButton::clicked, this, &frmSubmitionStat::cmdRetry_Click);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(TwipsRect(3600, 2520, 975, 375));
    connect(cmdOK, &QPushButton::clicked, this, &frmSubmitionStat::cmdOK_Click);

    tmrSend = new QTimer(this);
    connect(tmrSend, &QTimer::timeout, this, &frmSubmitionStat::tmrSend_Timer);
    tmrMoniter = new QTimer(this);
    connect(tmrMoniter, &QTimer::timeout, this, &frmSubmitionStat::tmrMoniter_Timer);
    Intervals(timing_);

    tcpClient = new TcpClientControl(this);
    tcpClient->ReceiveLimit(kMaxAnswerBytes);
    connect(tcpClient, &TcpClientControl::DataArrival, this, &frmSubmitionStat::tcpClient_DataArrival);

    ShowDesignState();
}

frmSubmitionStat::~frmSubmitionStat() = default;

void frmSubmitionStat::Intervals(const Timing& timing)
{
    timing_ = timing;
    tmrSend->setInterval(timing_.sendTick);
    tmrMoniter->setInterval(timing_.monitorTick);
}

void frmSubmitionStat::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void frmSubmitionStat::Show()
{
    Load();
    show();
    raise();
    activateWindow();
}

void frmSubmitionStat::Unload()
{
    StopSending();
    hide();
}

void frmSubmitionStat::closeEvent(QCloseEvent* event)
{
    StopSending();
    event->accept();
}

// What unloading the window does to the exchange: the timers stop, the
// connection closes and a send in progress sends nothing more.
void frmSubmitionStat::StopSending()
{
    loaded_ = false;
    tmrSend->stop();
    tmrMoniter->stop();
    if (sending_) {
        ++sendRun_;
        sending_ = false;
    }
    sendCopy_.Close();
    heldAnswers_.clear();
    tcpClient->Close();
}

void frmSubmitionStat::ShowDesignState()
{
    lblInfo->clear();
    txtAction->clear();
    txtTime->clear();
    pbrSend->setValue(0);
    cmdRetry->setEnabled(false);
    cmdOK->setEnabled(false);
}

void frmSubmitionStat::Form_Load()
{
    ShowDesignState();
    tcpClient->RemoteHost(FeedbackServerHost());
    tcpClient->RemotePort(kFeedbackPort);
    blnSent = false;
    tmrMoniter->start();
    pbrSend->setValue(0);
}

void frmSubmitionStat::SendData(const std::string& Value)
{
    strType = Value;
    if (const char* text = thankYou(strType))
        lblInfo->setText(QString::fromLatin1(text));
    if (sending_) {
        AbandonSend();
        return;
    }
    // A send that has still to finish its last steps leaves them to this exchange,
    // and so do the answers to it that wait to be shown.
    ++sendRun_;
    heldAnswers_.clear();
    pbrSend->setValue(0);
    tcpClient->Close();
    tcpClient->Connect();
    sngElapsed = 0;
    tmrSend->start();
    cmdOK->setEnabled(false);
    cmdRetry->setEnabled(false);
}

void frmSubmitionStat::tmrSend_Timer()
{
    sngElapsed += kTickSeconds;
    txtTime->setText(QString::fromStdString(DecimalText(kTimeOut - sngElapsed)));
    // A send in progress ticks while the server's side has still to acknowledge it.
    if (!sending_ && tcpClient->State() == kTcpConnected && !SendMessages())
        return;
    if (sngElapsed > kTimeOut) {
        tmrSend->stop();
        const bool unconfirmed = sending_;
        if (unconfirmed)
            DropUnconfirmedSend();
        MsgBox("Send timed out, or an error occured.\r\nYou may not be connected to the internet.\r\nOr the server is "
               "not responding.",
            vbOKOnly + vbExclamation, "Send Time Out", this);
        cmdRetry->setEnabled(true);
        cmdOK->setEnabled(true);
        if (unconfirmed)
            ShowHeldAnswers();
    }
}

bool frmSubmitionStat::SendMessages()
{
    const QPointer<frmSubmitionStat> self(this);
    const uint64_t run = ++sendRun_;
    const auto goingOn = [&] { return self && sendRun_ == run; };
    sending_ = true;

    tmrSend->stop();
    txtAction->setText(QStringLiteral("Sending Data"));
    DoEvents();
    if (!goingOn())
        return false;

    // Without a copy (the folder may not be writable) the request still goes out.
    sendCopy_.Start();
    for (int16_t k = 1; k <= kMessageCount; ++k) {
        const std::string message = ComposeMessage(k, CurrentRequest().Field(k));
        if (tcpClient->State() != kTcpConnected || !tcpClient->SendData(message)) {
            AbandonSend();
            return false;
        }
        sendCopy_.Add(message);
        pbrSend->setValue(k);
        DoEvents();
        if (!goingOn())
            return false;
        if (k < kMessageCount) {
            Wait(timing_.messagePause);
            if (!goingOn())
                return false;
        }
    }
    // The request has left only once the server's side has acknowledged every
    // byte of it. Until then the countdown goes on, and its end is the time-out.
    if (!tcpClient->Delivered()) {
        tmrSend->start();
        while (!tcpClient->Delivered()) {
            if (tcpClient->State() != kTcpConnected) {
                AbandonSend();
                return false;
            }
            Wait(kDeliveryCheck);
            if (!goingOn())
                return false;
        }
        tmrSend->stop();
    }
    tcpClient->Close();
    sending_ = false;
    DoEvents();
    if (!goingOn())
        return false;
    sendCopy_.Close();

    cmdOK->setEnabled(true);
    tmrMoniter->stop();
    txtAction->setText(QStringLiteral("Send Compleated! Thank You."));
    txtTime->clear();
    blnSent = true;
    ShowHeldAnswers();
    return !self.isNull();
}

void frmSubmitionStat::AbandonSend()
{
    ++sendRun_;
    sending_ = false;
    sendCopy_.Close();
    tcpClient->Close();
    sngElapsed = kElapsedAfterError;
    tmrSend->start();
    ShowHeldAnswers();
}

// A request not acknowledged by the end of the countdown did not reach the
// server: the connection goes, with what it still had to send, so that the
// request does not arrive after all, perhaps beside the one Retry sends.
void frmSubmitionStat::DropUnconfirmedSend()
{
    ++sendRun_;
    sending_ = false;
    sendCopy_.Close();
    tcpClient->Reset();
}

// The fields as the feedback window's boxes hold them now. A feedback window
// closed meanwhile still holds the texts it was closed with.
Submission frmSubmitionStat::CurrentRequest() const
{
    Submission request;
    request.type = strType;
    if (const frmFeedback* feedback = Forms::ExistingFeedback()) {
        request.programId = feedback->ProgIDText();
        request.name = feedback->NameText();
        request.eMail = feedback->EMailText();
        request.text = feedback->MessageText();
    }
    return request;
}

void frmSubmitionStat::tmrMoniter_Timer()
{
    const int16_t state = tcpClient->State();
    if (state != intLastState) {
        if (const auto text = stateText(state))
            txtAction->setText(*text);
        if (state == kTcpError) {
            sngElapsed = kElapsedAfterError;
            tcpClient->Close();
        }
    }
    intLastState = tcpClient->State();
}

void frmSubmitionStat::tcpClient_DataArrival(int32_t)
{
    std::string arrival = tcpClient->GetData();
    if (sending_)
        heldAnswers_.push_back(std::move(arrival));
    else
        ShowAnswer(arrival);
}

void frmSubmitionStat::ShowAnswer(const std::string& arrival)
{
    MsgBox(
        VersionCheckBoxText(ParseServerAnswer(arrival), gVersionText), vbOKOnly, std::string(kVersionCheckTitle), this);
}

void frmSubmitionStat::ShowHeldAnswers()
{
    const QPointer<frmSubmitionStat> self(this);
    std::vector<std::string> answers = std::exchange(heldAnswers_, {});
    for (const std::string& arrival : answers) {
        if (!self)
            return;
        ShowAnswer(arrival);
    }
}

void frmSubmitionStat::txtTime_Change()
{
    if (Val(txtTime->text().toStdString()) < 0)
        txtTime->clear();
}

void frmSubmitionStat::cmdOK_Click()
{
    const bool sent = blnSent;
    Unload();
    if (!sent)
        return;
    if (frmFeedback* feedback = Forms::ExistingFeedback(); feedback && feedback->IsLoaded())
        feedback->Unload();
}

void frmSubmitionStat::cmdRetry_Click()
{
    SendData(strType);
}

} // namespace scrivala
