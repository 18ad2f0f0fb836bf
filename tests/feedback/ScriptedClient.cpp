/*
 * A Qt TCP client that plays a script against a loopback port. Start optionally binds and
 * connects. Once connected, each step's bytes are written after its delay, counted from the write
 * before. Signal handlers collect arrivals and set done_ on disconnect, or on an error that leaves
 * the socket unconnected. Close and Reset set closing_, which drops any step still waiting.
 */
#include "tests/feedback/ScriptedClient.h"

#include "feedback/FeedbackProtocol.h"

#include <QHostAddress>
#include <QTimer>

#include <sys/socket.h>

namespace scrivala {

ScriptedClient::ScriptedClient(uint16_t port, std::vector<Step> steps, bool closeAtEnd, QObject* parent)
    : QObject(parent), port_(port), steps_(std::move(steps)), closeAtEnd_(closeAtEnd)
{
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        connected_ = true;
        sendNext();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { arrivals_.append(socket_.readAll()); });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { done_ = true; });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        noteNoSocket();
        if (socket_.state() == QAbstractSocket::UnconnectedState)
            done_ = true;
    });
}

std::vector<ScriptedClient::Step> ScriptedClient::Messages(const Submission& request,
                                                           std::chrono::milliseconds pause)
{
    std::vector<Step> steps;
    for (const std::string& message : ComposeMessages(request))
        steps.push_back({steps.empty() ? std::chrono::milliseconds(0) : pause, QByteArray::fromStdString(message)});
    return steps;
}

void ScriptedClient::Start()
{
    if (!from_.isNull() && !socket_.bind(from_))
        noteNoSocket();
    if (!noSocket_.isEmpty()) {
        done_ = true;
        return;
    }
    socket_.connectToHost(QHostAddress::LocalHost, port_);
    // Catches a socket that connectToHost could not open at once, before any signal arrives.
    noteNoSocket();
}

void ScriptedClient::noteNoSocket()
{
    // Only resource errors before a connection count, and only the first such message is kept.
    if (noSocket_.isEmpty() && !connected_ && socket_.error() == QAbstractSocket::SocketResourceError)
        noSocket_ = QStringLiteral("a test client could not open its socket: ") + socket_.errorString();
}

void ScriptedClient::Send(const QByteArray& bytes)
{
    socket_.write(bytes);
    socket_.flush();
}

void ScriptedClient::Close()
{
    closing_ = true;
    socket_.disconnectFromHost();
}

void ScriptedClient::Reset()
{
    closing_ = true;
    // A zero linger makes abort send a reset instead of an orderly close.
    const linger immediately{1, 0};
    ::setsockopt(static_cast<int>(socket_.socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately,
                 sizeof immediately);
    socket_.abort();
    done_ = true;
}

void ScriptedClient::sendNext()
{
    if (done_ || closing_)
        return;
    // After the last step the connection stays open unless closeAtEnd_ is set.
    if (next_ == steps_.size()) {
        if (closeAtEnd_)
            Close();
        return;
    }
    const Step& step = steps_[next_];
    // Only one timer is pending at a time, so next_ still names this step when it fires. The guard
    // is repeated because Close or Reset may come during the delay.
    QTimer::singleShot(step.delay, Qt::PreciseTimer, this, [this] {
        if (done_ || closing_)
            return;
        socket_.write(steps_[next_++].bytes);
        socket_.flush();
        sendNext();
    });
}

} // namespace scrivala
