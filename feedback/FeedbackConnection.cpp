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
#include <limits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scrivala {

namespace {

// One notification reads at most this much, so that a flood on one connection
// leaves the others their turn; the rest waits in the socket for the next one.
constexpr std::size_t kReadBytes = 64 * 1024;
constexpr int kReadsPerNotification = 4;

// The editor's request has five messages: arrivals beyond these merge into the last.
constexpr std::size_t kMostArrivals = 16;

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
                                       MemoryBudget& budget, LoopWatch& watch, QObject* parent)
    : QObject(parent),
      descriptor_(descriptor),
      readable_(descriptor, QSocketNotifier::Read),
      settings_(settings),
      writer_(writer),
      budget_(budget),
      watch_(watch),
      splitter_(settings.pause, settings.maxMessageBytes),
      lifeLeft_(settings.connectionTimeout)
{
    const PeerAddress peer = peerOf(descriptor);
    address_ = peer.key;
    addressText_ = peer.text;
    peer_ = peer.port == 0 ? peer.text : peer.text + QStringLiteral(" port ") + QString::number(peer.port);
    const int on = 1;
    ::setsockopt(descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    readable_.setEnabled(false);
    connect(&readable_, &QSocketNotifier::activated, this, &FeedbackConnection::readArrived);

    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(settings.idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { EndNow(QStringLiteral("silent too long")); });
    lifeTimer_.setSingleShot(true);
    lifeTimer_.setInterval(settings.connectionTimeout);
    connect(&lifeTimer_, &QTimer::timeout, this, [this] { EndNow(QStringLiteral("open too long")); });
}

FeedbackConnection::~FeedbackConnection()
{
    readable_.setEnabled(false);
    budget_.Free(held_);
    if (descriptor_ >= 0)
        ::close(descriptor_);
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
    readable_.setEnabled(true);
}

bool FeedbackConnection::Resume()
{
    if (!paused_ || finished_ || !grow())
        return false;
    paused_ = false;
    startTimers();
    readable_.setEnabled(true);
    return true;
}

void FeedbackConnection::pause()
{
    paused_ = true;
    readable_.setEnabled(false);
    stopTimers();
    // What arrives meanwhile waits in the socket: the next read is late.
    drained_ = false;
    emit paused();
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

void FeedbackConnection::readArrived()
{
    if (read(kReadsPerNotification) == ReadStop::NoRoom)
        pause();
}

FeedbackConnection::ReadStop FeedbackConnection::read(int reads)
{
    static std::array<char, kReadBytes> buffer;
    for (int i = 0; i < reads; ++i) {
        if (finished_)
            return ReadStop::Ended;
        if (room() == 0 && !grow())
            return ReadStop::NoRoom;
        const ssize_t got = ::recv(descriptor_, buffer.data(), std::min(room(), buffer.size()), MSG_DONTWAIT);
        if (got > 0) {
            watch_.NoteProgress();
            if (idleTimer_.isActive())
                idleTimer_.start();
            const ReadTiming timing =
                drained_ && watch_.PausedSince(drainedAt_, drainedTime_, settings_.pause) ? ReadTiming::Prompt
                                                                                          : ReadTiming::Late;
            drained_ = false;
            if (!split(std::string_view(buffer.data(), static_cast<std::size_t>(got)), timing)) {
                drop(QString::fromLatin1(SplitErrorText(splitter_.Error())));
                return ReadStop::Ended;
            }
            bytesRead_ += static_cast<std::size_t>(got);
            if (!answered_ && splitter_.Type() == kTypeVersionCheck)
                answerVersionCheck();
        } else if (got == 0) {
            closed(false, {});
            return ReadStop::Ended;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            drained_ = readable_.isEnabled();
            drainedAt_ = watch_.Mark();
            drainedTime_ = watch_.Now();
            // Nothing came after the last arrival noted while the connection waited:
            // it has been empty since then, and watched.
            if (lastNoted_ && lastNoted_->end == bytesRead_) {
                drainedAt_ = lastNoted_->mark;
                drainedTime_ = lastNoted_->last;
            }
            lastNoted_.reset();
            return ReadStop::Empty;
        } else if (errno != EINTR) {
            closed(true, QString::fromLocal8Bit(std::strerror(errno)));
            return ReadStop::Ended;
        }
    }
    return ReadStop::More;
}

void FeedbackConnection::NoteArrival()
{
    if ((started_ && !paused_) || finished_)
        return;
    int pending = 0;
    if (::ioctl(descriptor_, FIONREAD, &pending) != 0 || pending <= 0
        || bytesRead_ + static_cast<std::size_t>(pending) <= arrived_)
        return;
    const std::chrono::milliseconds now = watch_.Now();
    // What the socket held when the connection stopped being read came at a moment
    // nobody saw.
    if (arrivals_.empty())
        arrivals_.push_back({bytesRead_, now, ReadTiming::Late});
    else if (now - arrivals_.back().last >= settings_.pause && arrivals_.size() < kMostArrivals)
        arrivals_.push_back(
            {arrived_, now,
             watch_.PausedSince(arrivalAt_, arrivals_.back().last, settings_.pause) ? ReadTiming::Prompt
                                                                                    : ReadTiming::Late});
    else
        arrivals_.back().last = now;
    arrived_ = bytesRead_ + static_cast<std::size_t>(pending);
    arrivalAt_ = watch_.Mark();
}

// What arrived while the connection waited goes to the splitter in the pieces it
// arrived in, each at the moment it arrived; what came later, as it is read.
bool FeedbackConnection::split(std::string_view bytes, ReadTiming timing)
{
    std::size_t at = bytesRead_;
    while (!bytes.empty() && nextArrival_ < arrivals_.size() && at < arrived_) {
        const Arrival& arrival = arrivals_[nextArrival_];
        const std::size_t end = nextArrival_ + 1 < arrivals_.size() ? arrivals_[nextArrival_ + 1].offset : arrived_;
        const std::size_t size = std::min(bytes.size(), end - at);
        if (!splitter_.Read(bytes.substr(0, size), arrival.last,
                            at == arrival.offset ? arrival.timing : ReadTiming::Late))
            return false;
        at += size;
        bytes.remove_prefix(size);
        if (at >= end)
            ++nextArrival_;
    }
    if (!arrivals_.empty() && (nextArrival_ >= arrivals_.size() || at >= arrived_)) {
        // What follows came after the last arrival noted, while the connection was
        // watched: as after a read that emptied it.
        if (at == arrived_ && !bytes.empty()
            && watch_.PausedSince(arrivalAt_, arrivals_.back().last, settings_.pause))
            timing = ReadTiming::Prompt;
        lastNoted_ = Noted{arrived_, arrivals_.back().last, arrivalAt_};
        arrivals_ = {};
        nextArrival_ = 0;
        arrived_ = 0;
    }
    return bytes.empty() || splitter_.Read(bytes, watch_.Now(), timing);
}

void FeedbackConnection::EndNow(const QString& why, EndedBy by)
{
    if (finished_)
        return;
    readable_.setEnabled(false);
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
    readable_.setEnabled(false);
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
