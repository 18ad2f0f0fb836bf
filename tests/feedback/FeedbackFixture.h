#pragma once

// A fixture for tests of the feedback windows: the editor's state as after
// start-up (program folder, program id, name, e-mail address, version text), a
// quick exchange timing, and the status window pointed at a port of the test's
// choosing.

#include "feedback/frmFeedback.h"
#include "feedback/frmSubmitionStat.h"
#include "platform/ProfileText.h"
#include "platform/TcpClientControl.h"
#include "shell/EditorState.h"
#include "tests/support/EditorFixture.h"

#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <string>

namespace scrivala::test {

class FeedbackFixture : public EditorFixture {
protected:
    // Ticks much shorter than the editor's; the pause between messages stays well
    // above the server's threshold of a tenth of a second.
    static constexpr frmSubmitionStat::Timing kQuick { std::chrono::milliseconds(20), std::chrono::milliseconds(10),
        0.25F };

    void SetUp() override
    {
        EditorFixture::SetUp();
        gAppPath = program.Path().string();
        gAppID = "QWERTZ";
        gUserName = "Ann O'Neil";
        gUserEMail = "ann@example.org";
        gVersionText = kVersionText;
    }

    // The status window, loaded, talking to `port` of this machine at the quick timing.
    static frmSubmitionStat& Status(uint16_t port)
    {
        frmSubmitionStat& status = Forms::SubmitionStat();
        status.Intervals(kQuick);
        status.tcpClient->RemotePort(port);
        return status;
    }

    // The feedback window as the Contact menu opens it, for kinds 1 to 3 with a message.
    static frmFeedback& Feedback(int16_t kind, const QString& message)
    {
        frmFeedback& feedback = Forms::Feedback();
        feedback.Show();
        feedback.SetType(kind);
        feedback.txtMain->setPlainText(message);
        return feedback;
    }

    // A port of this machine on which nothing listens.
    static uint16_t DeadPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

    std::string SendCopy() const { return TempFolder::Read(current.File("send.txt")); }
    ProfileText Settings() const { return ProfileText(TempFolder::Read(program.File("AppInfo.ini"))); }
};

} // namespace scrivala::test
