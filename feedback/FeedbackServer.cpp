#include "feedback/FeedbackServer.h"

#include "feedback/FeedbackConnection.h"
#include "feedback/FileLimit.h"
#include "feedback/MemoryBudget.h"
#include "feedback/SubmissionWriter.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace scrivala {

namespace {

// Many clients may knock at once; the system caps this at its own limit. A queue
// that overflows makes the system answer with cookies instead of keeping the
// connection request, and a client whose first data crosses a lost cookie is reset.
constexpr int kListenBacklog = 65535;

// Taking a connection fails when the process or the system is short of descriptors
// or memory; the connections that end meanwhile give back what was short.
constexpr std::chrono::milliseconds kAcceptRetry{100};

// Taken from the queue in one turn of the event loop at most, so that a burst of
// connections holds up the reading of those already taken no longer than this.
constexpr int kAcceptsPerTurn = 128;

// A crowd at a limit comes and goes many times a second; the log names it once.
constexpr qint64 kHoldLogMilliseconds = 10'000;

} // namespace

FeedbackServer::FeedbackServer(ServerSettings settings, SubmissionWriter& writer, MemoryBudget& budget,
                               QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      writer_(writer),
      budget_(budget),
      watch_(settings_.pause),
      openRoom_(ConnectionsTheFileLimitAllows())
{
    connect(&listener_, &Listener::waiting, this, &FeedbackServer::acceptWaiting);
    grace_.setSingleShot(true);
    connect(&grace_, &QTimer::timeout, this, &FeedbackServer::checkGrace);
    // Stored rows free memory, and a store that refuses them keeps it: either may
    // change what the server can take.
    writer_.OnProgress([this] {
        if (!progressPosted_.exchange(true))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    progressPosted_ = false;
                    writerProgressed();
                },
                Qt::QueuedConnection);
    });
}

FeedbackServer::~FeedbackServer()
{
    writer_.OnProgress(nullptr);
    // The connections refer to the settings and the watch: they go first.
    qDeleteAll(findChildren<FeedbackConnection*>(Qt::FindDirectChildrenOnly));
}

QString FeedbackServer::Listen()
{
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(settings_.listen)))
        return QStringLiteral("\"%1\" is not an IP address").arg(QString::fromStdString(settings_.listen));
    if (const QString error = listener_.Listen(address, settings_.port, kListenBacklog); !error.isEmpty())
        return QStringLiteral("cannot listen on %1 port %2: %3").arg(address.toString()).arg(settings_.port).arg(error);
    listener_.Watch(true);
    return {};
}

void FeedbackServer::writerProgressed()
{
    if (const std::size_t stored = writer_.Stored(); stored != storedSeen_) {
        storedSeen_ = stored;
        watch_.NoteProgress();
    }
    if (state_ == State::Ending) {
        sweep();
        return;
    }
    resumePaused();
    updateListening();
}

// While the store refuses what the server holds and the budget is used up, nothing
// frees room: clients that connect now would send into a server that cannot keep
// what they send. With no room in the system's queue their connections fail.
void FeedbackServer::updateListening()
{
    if (!listener_.Listening())
        return;
    if (state_ == State::Serving || state_ == State::Shut) {
        const bool shut = writer_.Failing() && !budget_.RoomForAnother(FeedbackConnection::kFirstBytes);
        if (shut != (state_ == State::Shut)) {
            state_ = shut ? State::Shut : State::Serving;
            listener_.SetBacklog(shut ? 0 : kListenBacklog);
            if (shut)
                qWarning().noquote() << "the database takes nothing and the memory for requests is used up"
                                     << QStringLiteral("(%1 bytes):").arg(budget_.Used())
                                     << "letting no more clients in";
            else
                qInfo().noquote() << "letting clients in again";
        }
    }
    acceptWaiting();
}

void FeedbackServer::acceptWaiting()
{
    if (state_ == State::Ending) {
        sweep();
        return;
    }
    if (state_ == State::Finished)
        return;
    if (state_ == State::Shut) {
        listener_.Watch(false);
        return;
    }
    for (int taken = 0; listener_.Listening(); ++taken) {
        if (taken == kAcceptsPerTurn) {
            acceptLater();
            return;
        }
        if (reading_ + waiting_ >= openRoom_ && !endAWaitingOne()) {
            holdForDescriptors();
            return;
        }
        const int descriptor = listener_.Accept();
        if (descriptor >= 0) {
            take(descriptor);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            listener_.Watch(true);
            if (state_ == State::Stopping) {
                // Every connection that was waiting has been taken.
                listener_.Close();
                finishWhenDone();
            }
            return;
        }
        if ((errno == EMFILE || errno == ENFILE) && endAWaitingOne())
            continue;
        qWarning().noquote() << "cannot accept a connection:" << QString::fromLocal8Bit(std::strerror(errno));
        listener_.Watch(false);
        QTimer::singleShot(kAcceptRetry, this, &FeedbackServer::acceptWaiting);
        return;
    }
}

// Connections end in the middle of the server's own work; what their end lets the
// server take follows when that work is done.
void FeedbackServer::acceptLater()
{
    if (acceptPosted_)
        return;
    acceptPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        acceptPosted_ = false;
        updateListening();
    });
}

// Out of descriptors, a new client could not even be seen: the longest waiting
// connection of the address with the most waiting, still being sent, makes room.
bool FeedbackServer::endAWaitingOne()
{
    const auto most = std::max_element(clients_.begin(), clients_.end(), [](const auto& a, const auto& b) {
        return a.second.waiting.size() < b.second.waiting.size();
    });
    if (most == clients_.end() || most->second.waiting.empty())
        return false;
    FeedbackConnection* longest = popWaiting(most->second);
    longest->EndNow(QStringLiteral("no descriptors left for the connections of %1").arg(longest->AddressText()),
                    FeedbackConnection::EndedBy::Server);
    return true;
}

void FeedbackServer::holdForDescriptors()
{
    listener_.Watch(false);
    if (lastDescriptorsLogged_.isValid() && lastDescriptorsLogged_.elapsed() < kHoldLogMilliseconds)
        return;
    lastDescriptorsLogged_.start();
    qWarning().noquote() << reading_ + waiting_
                         << "connections take every descriptor the server has: further ones wait in the "
                            "system's queue";
}

FeedbackConnection* FeedbackServer::open(int descriptor)
{
    auto* connection = new FeedbackConnection(descriptor, settings_, writer_, budget_, watch_, this);
    connect(connection, &FeedbackConnection::ended, this, [this, connection] { connectionEnded(connection); });
    connect(connection, &FeedbackConnection::paused, this, [this, connection] { paused_.push_back(connection); });
    connect(connection, &FeedbackConnection::clientClosed, this, [this, connection] { clientDone(connection); });
    connect(connection, &FeedbackConnection::lost, this, [this] { ++lost_; });
    return connection;
}

void FeedbackServer::take(int descriptor)
{
    FeedbackConnection* connection = open(descriptor);
    Client& client = clients_[connection->Address()];
    if (mayStart(client)) {
        start(connection, client);
        return;
    }
    if (!lastWaitLogged_.isValid() || lastWaitLogged_.elapsed() >= kHoldLogMilliseconds) {
        lastWaitLogged_.start();
        qInfo().noquote() << connection->AddressText() << "has" << client.reading << "connections read at once and"
                          << reading_ << "are read in all: further ones wait their turn";
    }
    client.waiting.push_back({nextTicket_++, connection});
    ++waiting_;
}

// An address always has its own connections; the shared ones go to whoever comes
// while they are free.
bool FeedbackServer::mayStart(const Client& client) const
{
    return client.reading < settings_.maxConnectionsPerAddress || reading_ < settings_.maxConnections;
}

void FeedbackServer::start(FeedbackConnection* connection, Client& client)
{
    ++client.reading;
    ++reading_;
    connection->Start();
}

// The connections that waited longest go first, of the addresses that may start one.
void FeedbackServer::startWaiting()
{
    for (;;) {
        Client* first = nullptr;
        for (auto& [address, client] : clients_) {
            if (!client.waiting.empty() && mayStart(client)
                && (!first || client.waiting.front().ticket < first->waiting.front().ticket))
                first = &client;
        }
        if (!first)
            return;
        start(popWaiting(*first), *first);
    }
}

FeedbackConnection* FeedbackServer::popWaiting(Client& client)
{
    FeedbackConnection* connection = client.waiting.front().connection;
    client.waiting.pop_front();
    --waiting_;
    return connection;
}

// Takes `connection` out of the waiting ones of `client`; false when it was not there.
bool FeedbackServer::leaveWaiting(Client& client, FeedbackConnection* connection)
{
    const auto waiting = std::find_if(client.waiting.begin(), client.waiting.end(),
                                      [connection](const Waiting& w) { return w.connection == connection; });
    if (waiting == client.waiting.end())
        return false;
    client.waiting.erase(waiting);
    --waiting_;
    return true;
}

// The request is whole: it is read beside those read already, since it keeps
// nobody waiting.
void FeedbackServer::clientDone(FeedbackConnection* connection)
{
    const auto found = clients_.find(connection->Address());
    if (found == clients_.end())
        return;
    Client& client = found->second;
    if (!leaveWaiting(client, connection))
        return;
    if (state_ == State::Ending)
        connection->EndNow(QStringLiteral("server stopping"), FeedbackConnection::EndedBy::Server);
    else
        start(connection, client);
}

void FeedbackServer::connectionEnded(FeedbackConnection* connection)
{
    paused_.erase(std::remove(paused_.begin(), paused_.end(), connection), paused_.end());
    if (const auto found = clients_.find(connection->Address()); found != clients_.end()) {
        Client& client = found->second;
        if (connection->Started()) {
            --client.reading;
            --reading_;
        } else {
            leaveWaiting(client, connection);
        }
        if (client.reading == 0 && client.waiting.empty())
            clients_.erase(found);
    }
    if (state_ == State::Ending)
        return;
    resumePaused();
    startWaiting();
    acceptLater();
    finishWhenDone();
}

// The connection that holds the most goes first: the budget keeps room for it to
// finish.
void FeedbackServer::resumePaused()
{
    if (paused_.empty())
        return;
    std::stable_sort(paused_.begin(), paused_.end(),
                     [](const FeedbackConnection* a, const FeedbackConnection* b) { return a->Held() > b->Held(); });
    std::vector<FeedbackConnection*> still;
    for (FeedbackConnection* connection : paused_) {
        if (!connection->Resume())
            still.push_back(connection);
    }
    paused_ = std::move(still);
}

void FeedbackServer::Stop()
{
    if (state_ == State::Stopping) {
        endGrace();
        return;
    }
    if (state_ != State::Serving && state_ != State::Shut)
        return;
    state_ = State::Stopping;
    qInfo().noquote() << QStringLiteral("stopping: taking the connections that wait; %1 open connection(s) are read "
                                        "while they make progress, until none did for %2 s")
                             .arg(reading_ + waiting_)
                             .arg(static_cast<double>(settings_.shutdownGrace.count()) / 1000.0);
    listener_.SetBacklog(0);
    watch_.NoteProgress();
    grace_.start(settings_.shutdownGrace);
    acceptWaiting();
    finishWhenDone();
}

// The grace time counts from the last bytes read or rows stored: a crowd that is
// still being read or stored goes on.
void FeedbackServer::checkGrace()
{
    if (state_ != State::Stopping)
        return;
    const std::chrono::milliseconds quiet = watch_.SinceProgress();
    if (quiet >= settings_.shutdownGrace)
        endGrace();
    else
        grace_.start(settings_.shutdownGrace - quiet);
}

void FeedbackServer::endGrace()
{
    if (state_ != State::Stopping)
        return;
    state_ = State::Ending;
    grace_.stop();
    QList<QPointer<FeedbackConnection>> open;
    for (FeedbackConnection* connection : findChildren<FeedbackConnection*>(Qt::FindDirectChildrenOnly)) {
        if (connection->Started() && !connection->Paused())
            open.append(connection);
    }
    if (!open.isEmpty())
        qInfo().noquote() << "grace time over: ending" << open.size() << "open connection(s)";
    for (const QPointer<FeedbackConnection>& connection : open) {
        if (connection)
            connection->EndNow(QStringLiteral("server stopping"), FeedbackConnection::EndedBy::Server);
    }
    sweep();
}

// After the grace time: the connections that waited for memory or for their turn,
// then those still in the system's queue, are read one by one, each when the
// budget has room for the largest request. When the store takes nothing and the
// budget is used up, room never comes: what arrived is read all the same and
// counted as lost.
void FeedbackServer::sweep()
{
    while (state_ == State::Ending) {
        const bool room = budget_.RoomForAnother(LargestHolding(settings_));
        if (!room && !writer_.Failing())
            return;
        FeedbackConnection* next = nextWaiting();
        if (!next) {
            const int descriptor = listener_.Accept();
            if (descriptor < 0) {
                if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
                    continue;
                listener_.Close();
                finishWhenDone();
                return;
            }
            next = open(descriptor);
        }
        if (room)
            next->EndNow(QStringLiteral("server stopping"), FeedbackConnection::EndedBy::Server);
        else
            next->EndAndThrowAway(QStringLiteral("server stopping"));
    }
}

FeedbackConnection* FeedbackServer::nextWaiting()
{
    if (!paused_.empty()) {
        FeedbackConnection* connection = paused_.front();
        paused_.erase(paused_.begin());
        return connection;
    }
    for (auto& [address, client] : clients_) {
        if (!client.waiting.empty())
            return popWaiting(client);
    }
    return nullptr;
}

void FeedbackServer::finishWhenDone()
{
    if ((state_ != State::Stopping && state_ != State::Ending) || listener_.Listening() || reading_ > 0
        || waiting_ > 0)
        return;
    state_ = State::Finished;
    grace_.stop();
    emit finished();
}

} // namespace scrivala
