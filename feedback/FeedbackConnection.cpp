#include "feedback/FeedbackConnection.h"

#include "feedback/MemoryBudget.h"
#include "feedback/ServerSettings.h"
#include "feedback/SubmissionWriter.h"

#include <QDebug>
#include <QHostAddress>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scrivala {

namespace {

// One notification reads at most this much, so that a flood on one connection
// leaves the others their turn; the rest waits in the socket for the next one.
constexpr std::size_t kReadBytes = 64 * 1024;
constexpr int kReadsPerNotification = 4;

// A receive time of the system may lie this much before the moment the server found
// the connection empty: the system stamps the data just before it queues it.
constexpr std::chrono::milliseconds kStampSlack { 1 };

using Moment = ConnectionWatch::Moment;

Moment realTime()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ConnectionWatch::MomentOf(now);
}

// The system's receive time of the last byte a read returned, on the server's
// monotonic clock; nothing when the system gave none.
std::optional<Moment> receiveTime(msghdr& message)
{
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec stamp {};
        std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
        if (stamp.tv_sec == 0 && stamp.tv_nsec == 0)
            return std::nullopt;
        // The stamp is on the real-time clock; the offset between the clocks, taken
        // now, brings it to the monotonic one.
        const Moment now = ConnectionWatch::Now();
        return ConnectionWatch::MomentOf(stamp) - (realTime() - now);
    }
    return std::nullopt;
}

QString marks(const ReceivedRequest& request, std::size_t maxMessageBytes)
{
    QString text;
    if (request.cut)
        text += QStringLiteral(" - cut at %1 bytes").arg(maxMessageBytes);
    if (!request.split)
        text += QStringLiteral(" - messages not split (%1 bytes kept as they arrived)").arg(request.unsplit.size());
    return text;
}

// The client's address as the limit per address counts it (its bytes), and as the
// log names it.
struct PeerAddress {
    std::string key;
    QString text;
    uint16_t port = 0;
};

PeerAddress peerOf(int descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {{}, QStringLiteral("an unknown peer"), 0};
    PeerAddress peer;
    peer.text = QHostAddress(reinterpret_cast<const sockaddr*>(&address)).toString();
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        peer.key.assign(reinterpret_cast<const char*>(&v4.sin_addr), sizeof v4.sin_addr);
        peer.port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        peer.key.assign(reinterpret_cast<const char*>(&v6.sin6_addr), sizeof v6.sin6_addr);
        peer.port = ntohs(v6.sin6_port);
    }
    return peer;
}

} // namespace

FeedbackConnection::FeedbackConnection(int descriptor, const ServerSettings& settings, SubmissionWriter& writer,
    MemoryBudget& budget, ConnectionWatch& watch, QObject* parent)
    : QObject(parent)
    , descriptor_(descriptor)
    , settings_(settings)
    , writer_(writer)
    , budget_(budget)
    , watch_(watch)
    , splitter_(settings.pause, settings.maxMessageBytes)
    , lifeLeft_(settings.connectionTimeout)
{
    const PeerAddress peer = peerOf(descriptor);
    address_ = peer.key;
    addressText_ = peer.text;
    peer_ = peer.port == 0 ? peer.text : peer.text + QStringLiteral(" port ") + QString::number(peer.port);
    const int on = 1;
    ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The system's receive time of what a read returns, so that when the data came
    // does not depend on when the server got to read it.
    ::setsockopt(descriptor_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    watch_.Watch(descriptor_, *this, ConnectionWatch::Mode::Note);

    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(settings.idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { EndNow(QStringLiteral("silent too long")); });
    lifeTimer_.setSingleShot(true);
    lifeTimer_.setInterval(settings.connectionTimeout);
    connect(&lifeTimer_, &QTimer::timeout, this, [this] { EndNow(QStringLiteral("open too long")); });
}

FeedbackConnection::~FeedbackConnection()
{
    budget_.Free(held_);
    if (descriptor_ >= 0) {
        watch_.Remove(descriptor_, *this);
        ::close(descriptor_);
    }
}

void FeedbackConnection::Start()
{
    if (started_ || finished_)
        return;
    started_ = true;
    if (!grow()) {
        pause();
        return;
    }
    startTimers();
    watchAs(ConnectionWatch::Mode::Read);
}

bool FeedbackConnection::Resume()
{
    if (!paused_ || finished_ || !grow())
        return false;
    paused_ = false;
    startTimers();
    watchAs(ConnectionWatch::Mode::Read);
    return true;
}

void FeedbackConnection::pause()
{
    paused_ = true;
    stopTimers();
    // What waits in the socket now, and what arrives meanwhile, is noted, not read.
    noteArrival();
    watchAs(ConnectionWatch::Mode::Note);
    emit paused();
}

// What the sweeps found under the old way of watching holds under the new one.
void FeedbackConnection::watchAs(ConnectionWatch::Mode mode)
{
    noteQuiet();
    watch_.Watch(descriptor_, *this, mode);
}

void FeedbackConnection::noteQuiet()
{
    if (const auto quiet = watch_.QuietAt(*this))
        arrivals_.EmptyAt(*quiet);
}

void FeedbackConnection::Ready(uint32_t events)
{
    if (finished_)
        return;
    if (watched_.mode == ConnectionWatch::Mode::Read) {
        if (read(kReadsPerNotification) == ReadStop::NoRoom)
            pause();
        return;
    }
    noteArrival();
    if ((events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0)
        emit clientClosed();
}

// How many bytes wait in the socket, and so how far the stream had arrived by now;
// anything beyond came later.
void FeedbackConnection::noteArrival()
{
    if (finished_)
        return;
    int pending = 0;
    const Moment before = ConnectionWatch::Now();
    if (::ioctl(descriptor_, FIONREAD, &pending) != 0 || pending < 0)
        return;
    arrivals_.Arrived(bytesRead_ + static_cast<std::size_t>(pending), ConnectionWatch::Now());
    arrivals_.EmptyAt(before);
}

// Silence and time are the client's only while the server reads.
void FeedbackConnection::startTimers()
{
    idleTimer_.start();
    lifeTimer_.start(std::max(lifeLeft_, std::chrono::milliseconds(0)));
}

void FeedbackConnection::stopTimers()
{
    if (lifeTimer_.isActive())
        lifeLeft_ = std::chrono::milliseconds(lifeTimer_.remainingTime());
    idleTimer_.stop();
    lifeTimer_.stop();
}

// Room for the next read, without the splitter taking memory the budget did not give.
std::size_t FeedbackConnection::room() const
{
    if (throwAway_)
        return kReadBytes;
    return held_ == 0 ? 0 : splitter_.Room();
}

// The request's memory grows in doubling steps, up to what one request may take.
bool FeedbackConnection::grow()
{
    const std::size_t next = std::min(splitter_.MaxHeld(), std::max(kFirstBytes, held_ * 2));
    if (next <= held_ || !budget_.Grow(held_, next - held_))
        return false;
    splitter_.Reserve(held_);
    return true;
}

FeedbackConnection::ReadStop FeedbackConnection::read(int reads)
{
    static std::array<char, kReadBytes> buffer;
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(timespec)) * 2> control {};
    for (int i = 0; i < reads; ++i) {
        if (finished_)
            return ReadStop::Ended;
        if (room() == 0 && !grow())
            return ReadStop::NoRoom;
        iovec into { buffer.data(), std::min(room(), buffer.size()) };
        msghdr message {};
        message.msg_iov = &into;
        message.msg_iovlen = 1;
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        const Moment before = ConnectionWatch::Now();
        const ssize_t got = ::recvmsg(descriptor_, &message, MSG_DONTWAIT);
        if (got > 0) {
            const Moment after = ConnectionWatch::Now();
            watch_.NoteProgress();
            if (idleTimer_.isActive())
                idleTimer_.start();
            // The receive time tells when the last byte came, unless it contradicts
            // what the server saw itself.
            Moment latest = after;
            if (const auto stamp = receiveTime(message);
                stamp && *stamp <= after && *stamp >= arrivals_.EmptySince() - kStampSlack)
                latest = *stamp;
            arrivals_.Arrived(bytesRead_ + static_cast<std::size_t>(got), latest);
            if (!split(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
                drop(QString::fromLatin1(SplitErrorText(splitter_.Error())));
                return ReadStop::Ended;
            }
            if (!answered_ && splitter_.Type() == kTypeVersionCheck)
                answerVersionCheck();
        } else if (got == 0) {
            closed(false, {});
            return ReadStop::Ended;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            arrivals_.EmptyAt(before);
            return ReadStop::Empty;
        } else if (errno != EINTR) {
            closed(true, QString::fromLocal8Bit(std::strerror(errno)));
            return ReadStop::Ended;
        }
    }
    return ReadStop::More;
}

// The bytes go to the splitter in the pieces they arrived in, each with its window.
bool FeedbackConnection::split(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ArrivalLog::Piece& piece = arrivals_.At(bytesRead_);
        const std::size_t size = std::min(bytes.size(), piece.end - bytesRead_);
        if (!splitter_.Read(bytes.substr(0, size), piece.window))
            return false;
        bytesRead_ += size;
        arrivals_.HandedOut(bytesRead_);
        bytes.remove_prefix(size);
    }
    return true;
}

void FeedbackConnection::EndNow(const QString& why, EndedBy by)
{
    if (finished_)
        return;
    noteQuiet();
    watch_.Remove(descriptor_, *this);
    idleTimer_.stop();
    // What the socket holds now, and whether the client closed after it; a client
    // still sending does not keep this going.
    int pending = 0;
    if (::ioctl(descriptor_, FIONREAD, &pending) != 0)
        pending = 0;
    const std::size_t before = bytesRead_;
    ReadStop stop = ReadStop::More;
    while (stop == ReadStop::More && bytesRead_ - before <= static_cast<std::size_t>(pending))
        stop = read(1);
    if (stop != ReadStop::Ended && !finished_) {
        // Unlike a close, the end of time says nothing of the client having sent all
        // five: the digits of all five must be there.
        std::optional<ReceivedRequest> request = splitter_.End();
        // A request the server cut short for its own reasons is lost, stored or not.
        if (by == EndedBy::Server && Begun() && !throwAway_)
            emit lost();
        if (!request || !splitter_.HoldsAllFive()) {
            drop(why);
            return;
        }
        request->possiblyCut = true;
        keep(std::move(*request), QStringLiteral(" - %1, possibly cut").arg(why));
    }
}

void FeedbackConnection::EndAndThrowAway(const QString& why)
{
    throwAway_ = true;
    EndNow(why);
}

// A clean close follows the last message, so whatever can hold all five is stored.
// A reset may have come in the middle of the last message: that is stored too,
// marked as possibly cut.
void FeedbackConnection::closed(bool reset, const QString& why)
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
    keep(std::move(*request), reset ? QStringLiteral(" - connection reset, possibly cut") : QString());
}

void FeedbackConnection::keep(ReceivedRequest request, const QString& ending)
{
    const QString logged = QStringLiteral("request %1 from %2%3%4")
                               .arg(QString::fromStdString(request.fields.type), peer_,
                                    marks(request, settings_.maxMessageBytes), ending);
    if (throwAway_) {
        qWarning().noquote() << logged << "- could not be stored: the database takes nothing and memory is full";
        emit lost();
    } else {
        if (request.cut || !request.split || request.possiblyCut)
            qWarning().noquote() << logged;
        else
            qInfo().noquote() << logged;
        writer_.Post(std::move(request));
    }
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
    watch_.Remove(descriptor_, *this);
    ::close(descriptor_);
    descriptor_ = -1;
    splitter_.Release();
    budget_.Free(held_);
    emit ended();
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
