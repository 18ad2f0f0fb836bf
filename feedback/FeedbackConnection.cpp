#include "feedback/FeedbackConnection.h"

#include "feedback/ServerSettings.h"
#include "feedback/SubmissionWriter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>

#include <array>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scrivala {

namespace {

// One notification reads at most this much, so that a flood on one connection
// leaves the others their turn; the rest waits in the socket for the next one.
constexpr std::size_t kReadBytes = 64 * 1024;
constexpr int kReadsPerNotification = 4;

QString marks(const ReceivedRequest& request, std::size_t maxMessageBytes)
{
    QString text;
    if (request.cut)
        text += QStringLiteral(" - cut at %1 bytes").arg(maxMessageBytes);
    if (!request.split)
        text += QStringLiteral(" - messages not split (%1 bytes kept as they arrived)").arg(request.unsplit.size());
    if (request.possiblyCut)
        text += QStringLiteral(" - connection reset, possibly cut");
    return text;
}

} // namespace

FeedbackConnection::FeedbackConnection(int descriptor, const ServerSettings& settings, SubmissionWriter& writer,
                                       const QElapsedTimer& clock, QObject* parent)
    : QObject(parent),
      descriptor_(descriptor),
      readable_(descriptor, QSocketNotifier::Read),
      settings_(settings),
      writer_(writer),
      clock_(clock),
      splitter_(settings.pause, settings.maxMessageBytes),
      peer_(Peer(descriptor))
{
    const int on = 1;
    ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    connect(&readable_, &QSocketNotifier::activated, this, &FeedbackConnection::readArrived);

    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(settings.idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { drop(QStringLiteral("silent too long")); });
    idleTimer_.start();
    lifeTimer_.setSingleShot(true);
    lifeTimer_.setInterval(settings.connectionTimeout);
    connect(&lifeTimer_, &QTimer::timeout, this, [this] { drop(QStringLiteral("open too long")); });
    lifeTimer_.start();
}

FeedbackConnection::~FeedbackConnection()
{
    readable_.setEnabled(false);
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

QString FeedbackConnection::Peer(int descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return QStringLiteral("an unknown peer");
    uint16_t port = 0;
    if (address.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    else if (address.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address)).toString() + QStringLiteral(" port ")
        + QString::number(port);
}

void FeedbackConnection::readArrived()
{
    static std::array<char, kReadBytes> buffer;
    for (int i = 0; i < kReadsPerNotification && !finished_; ++i) {
        const ssize_t got = ::recv(descriptor_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got > 0) {
            idleTimer_.start();
            if (!splitter_.Read(std::string_view(buffer.data(), static_cast<std::size_t>(got)),
                                std::chrono::milliseconds(clock_.elapsed()))) {
                drop(QString::fromLatin1(SplitErrorText(splitter_.Error())));
                return;
            }
            if (!answered_ && splitter_.Type() == kTypeVersionCheck)
                answerVersionCheck();
        } else if (got == 0) {
            ended(false, {});
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else if (errno != EINTR) {
            ended(true, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
}

// A clean close follows the last message, so whatever can hold all five is stored.
// A reset may have come in the middle of the last message: that is stored too,
// marked as possibly cut.
void FeedbackConnection::ended(bool reset, const QString& why)
{
    std::optional<ReceivedRequest> request = splitter_.End();
    if (!request) {
        if (splitter_.Error() != SplitError::None)
            drop(QString::fromLatin1(SplitErrorText(splitter_.Error())));
        else if (reset)
            drop(QStringLiteral("connection reset before message %1: %2").arg(kMessageCount).arg(why));
        else
            drop(QStringLiteral("closed before message %1").arg(kMessageCount));
        return;
    }
    request->possiblyCut = reset;
    const QString logged = QStringLiteral("request %1 from %2%3")
                               .arg(QString::fromStdString(request->fields.type), peer_,
                                    marks(*request, settings_.maxMessageBytes));
    if (request->cut || !request->split || request->possiblyCut)
        qWarning().noquote() << logged;
    else
        qInfo().noquote() << logged;
    writer_.Post(std::move(*request));
    finish();
}

void FeedbackConnection::drop(const QString& reason)
{
    if (finished_)
        return;
    qInfo().noquote() << "dropped" << peer_ << "-" << reason;
    finish();
}

void FeedbackConnection::finish()
{
    finished_ = true;
    idleTimer_.stop();
    lifeTimer_.stop();
    readable_.setEnabled(false);
    ::close(descriptor_);
    descriptor_ = -1;
    deleteLater();
}

// The answers are a few dozen bytes, far less than the socket's send buffer, so one
// send without waiting takes them; a client that vanished meanwhile gets nothing.
void FeedbackConnection::send(std::string_view bytes)
{
    [[maybe_unused]] const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The two answers go in sends of their own, a moment apart, because the client
// takes each arrival as one answer.
void FeedbackConnection::answerVersionCheck()
{
    answered_ = true;
    send(ComposeVersionAnswer(settings_.currentVersion));
    if (settings_.serverMessage.empty())
        return;
    QTimer::singleShot(settings_.answerGap, this, [this] {
        if (!finished_)
            send(ComposeServerMessage(settings_.serverMessage));
    });
}

} // namespace scrivala
