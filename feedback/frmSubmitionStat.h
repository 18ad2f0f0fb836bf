#pragma once

#include "feedback/FeedbackProtocol.h"
#include "feedback/SendCopyFile.h"

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace scrivala {

class TcpClientControl;

// The submission status window, "Submition Status": it carries out one request of
// the feedback window. It connects to the feedback server, sends the request as
// five messages half a second apart (keeping a copy in "send.txt" in the current
// folder), shows the connection state and a 20-second countdown, offers Retry
// after a time-out, and shows the server's answer to a version check. One
// instance, reached through Forms::SubmitionStat(); unloading closes the
// connection and ends a send in progress.
class frmSubmitionStat : public QWidget {
    Q_OBJECT

public:
    // How fast the exchange runs; tests shorten it. The countdown always counts
    // 0.5 "seconds" per tick of tmrSend, whatever its interval.
    struct Timing {
        std::chrono::milliseconds sendTick { 500 };
        std::chrono::milliseconds monitorTick { 100 };
        // The pause between two messages.
        float messagePause = 0.5F;
    };

    frmSubmitionStat();
    ~frmSubmitionStat() override;

    bool IsLoaded() const { return loaded_; }
    // Runs Form_Load unless loaded.
    void Load();
    // Loads when needed and shows the window (modeless).
    void Show();
    void Unload();

    const Timing& Intervals() const { return timing_; }
    void Intervals(const Timing& timing);

    // Starts the exchange for the type word `Value` ("Feedback", "Bug", "Question",
    // "VersionCheck") or, when called again, starts it afresh. Called while the
    // messages are going out, it ends that send through the time-out instead; Retry
    // then sends the request again.
    void SendData(const std::string& Value);

    void Form_Load();
    void tmrSend_Timer();
    void tmrMoniter_Timer();
    void tcpClient_DataArrival(int32_t bytesTotal);
    void txtTime_Change();
    void cmdOK_Click();
    void cmdRetry_Click();

    std::string strType;
    // Seconds since the send started, in steps of 0.5.
    float sngElapsed = 0;
    bool blnSent = false;
    // The connection state last shown; kept across loads.
    int16_t intLastState = 0;

    QLabel* Label3 = nullptr;
    QLabel* lblInfo = nullptr;
    QWidget* fraAction = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtAction = nullptr;
    QLineEdit* txtTime = nullptr;
    QProgressBar* pbrSend = nullptr;
    QPushButton* cmdRetry = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer* tmrSend = nullptr;
    QTimer* tmrMoniter = nullptr;
    TcpClientControl* tcpClient = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowDesignState();
    // Sends the five messages and waits until the server's side has acknowledged
    // them; false when the send did not complete (the connection failed, the
    // countdown ended, a new send or an unload ended it).
    bool SendMessages();
    // Gives up the send in progress: the connection is closed and the time-out
    // box follows in two ticks, as after a connection error.
    void AbandonSend();
    // Ends a send whose request was not acknowledged in time.
    void DropUnconfirmedSend();
    void StopSending();
    void ShowAnswer(const std::string& arrival);
    void ShowHeldAnswers();
    Submission CurrentRequest() const;

    bool loaded_ = false;
    Timing timing_;
    // Counts sends and their ends, so that a send resumed after a pause sees
    // whether it is still the one in progress.
    uint64_t sendRun_ = 0;
    bool sending_ = false;
    SendCopyFile sendCopy_ { std::string(kSendCopyFile) };
    // Answers that arrive while the messages go out are shown once they are out,
    // so that a message box does not hold the send back.
    std::vector<std::string> heldAnswers_;
};

} // namespace scrivala
