#include "feedback/FeedbackServer.h"

#include "feedback/FeedbackConnection.h"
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

// Many clients may knock at once; the system caps this at its own limit.
constexpr int kListenBacklog = 1024;

// Taking a connection fails when the process or the system is short of descriptors
// or memory; the connections that end meanwhile give back what was short.
constexpr std::chrono::milliseconds kAcceptRetry{100};

// A crowd at a limit comes and goes many times a second; the log names it once.
constexpr qint64 kHoldLogMilliseconds = 10'000;

} // namespace

FeedbackServer::FeedbackServer(ServerSettings settings, SubmissionWriter& writer, MemoryBudget& budget,
                               QObject* parent)
    : QObject(parent), settings_(std::move(settings)), writer_(writer), budget_(budget)
{
    clock_.start();
    connect(&listener_, &Listener::waiting, this, &FeedbackServer::acceptWaiting);
    connect(&closeWatch_, &CloseWatch::closed, this, &FeedbackServer::clientDone);
    grace_.setSingleShot(true);
    connect(&grace_, &QTimer::timeout, this, &FeedbackServer::endGrace);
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
    // The connections refer to the settings and the clock: they go first.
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
    resumePaused();
    if (graceOver_)
        sweep();
    else
        updateListening();
}

// While the store refuses what the server holds and the budget is used up, nothing
// frees room: clients that connect now would send into a server that cannot keep
// what they send. With no room in the system's queue their connections fail.
void FeedbackServer::updateListening()
{
    if (!listener_.Listening())
        return;
    if (!stopping_) {
        const bool shut = writer_.Failing() && !budget_.RoomForAnother(FeedbackConnection::kFirstBytes);
        if (shut != shut_) {
            shut_ = shut;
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
    if (graceOver_) {
        sweep();
        return;
    }
    while (listener_.Listening()) {
        if (reading_ >= settings_.maxConnections) {
            hold(Hold::Connections);
            return;
        }
        if (!budget_.RoomForAnother(FeedbackConnection::kFirstBytes)) {
            hold(Hold::Memory);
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
            hold(Hold::None);
            if (stopping_) {
                // Every connection that was waiting has been taken.
                listener_.Close();
                finishWhenDone();
            }
            return;
        }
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

void FeedbackServer::hold(Hold reason)
{
    listener_.Watch(reason == Hold::None);
    if (reason == holding_)
        return;
    holding_ = reason;
    if (reason == Hold::None
        || (lastHoldLogged_.isValid() && lastHoldLogged_.elapsed() < kHoldLogMilliseconds))
        return;
    lastHoldLogged_.start();
    if (reason == Hold::Connections)
        qInfo().noquote() << settings_.maxConnections
                          << "connections read at once: further ones wait in the system's queue";
    else
        qInfo().noquote() << QStringLiteral("memory for requests used up (%1 of %2 bytes):")
                                 .arg(budget_.Used())
                                 .arg(budget_.Limit())
                          << "further connections wait in the system's queue";
}

FeedbackConnection* FeedbackServer::open(int descriptor)
{
    auto* connection = new FeedbackConnection(descriptor, settings_, writer_, budget_, clock_, this);
    connect(connection, &FeedbackConnection::ended, this, [this, connection] { connectionEnded(connection); });
    connect(connection, &FeedbackConnection::paused, this, [this, connection] { paused_.push_back(connection); });
    connect(connection, &FeedbackConnection::lost, this, [this] { ++lost_; });
    return connection;
}

void FeedbackServer::take(int descriptor)
{
    FeedbackConnection* connection = open(descriptor);
    Client& client = clients_[connection->Address()];
    if (client.reading < settings_.maxConnectionsPerAddress) {
        start(connection, client);
        return;
    }
    if (!lastWaitLogged_.isValid() || lastWaitLogged_.elapsed() >= kHoldLogMilliseconds) {
        lastWaitLogged_.start();
        qInfo().noquote() << connection->AddressText() << "has" << client.reading
                          << "connections read at once: further ones wait their turn";
    }
    if (waiting_ >= settings_.maxConnections)
        evictLongestWaiting();
    client.waiting.push_back(connection);
    ++waiting_;
    closeWatch_.Add(connection);
}

void FeedbackServer::start(FeedbackConnection* connection, Client& client)
{
    ++client.reading;
    ++reading_;
    connection->Start();
}

FeedbackConnection* FeedbackServer::popWaiting(Client& client)
{
    FeedbackConnection* connection = client.waiting.front();
    client.waiting.pop_front();
    --waiting_;
    closeWatch_.Remove(connection);
    return connection;
}

// A client that has kept its connection waiting longest without closing it is the
// likeliest to be one of a trickle.
void FeedbackServer::evictLongestWaiting()
{
    const auto most = std::max_element(clients_.begin(), clients_.end(), [](const auto& a, const auto& b) {
        return a.second.waiting.size() < b.second.waiting.size();
    });
    if (most == clients_.end() || most->second.waiting.empty())
        return;
    FeedbackConnection* longest = popWaiting(most->second);
    longest->EndNow(QStringLiteral("too many connections from %1").arg(longest->AddressText()));
}

// The request is whole: it is read beside those of its address that are read
// already, since it keeps none of them waiting.
void FeedbackServer::clientDone(FeedbackConnection* connection)
{
    const auto found = clients_.find(connection->Address());
    if (found == clients_.end())
        return;
    Client& client = found->second;
    const auto waiting = std::find(client.waiting.begin(), client.waiting.end(), connection);
    if (waiting == client.waiting.end())
        return;
    client.waiting.erase(waiting);
    --waiting_;
    if (graceOver_)
        connection->EndNow(QStringLiteral("server stopping"));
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
        } else if (const auto waiting = std::find(client.waiting.begin(), client.waiting.end(), connection);
                   waiting != client.waiting.end()) {
            client.waiting.erase(waiting);
            --waiting_;
        }
        if (!graceOver_ && client.reading < settings_.maxConnectionsPerAddress && !client.waiting.empty())
            start(popWaiting(client), client);
        if (client.reading == 0 && client.waiting.empty())
            clients_.erase(found);
    }
    resumePaused();
    if (graceOver_)
        return;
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
    if (stopping_) {
        if (!graceOver_)
            endGrace();
        return;
    }
    stopping_ = true;
    qInfo().noquote() << QStringLiteral("stopping: taking the connections that wait; %1 open connection(s) have "
                                        "%2 s to finish")
                             .arg(reading_ + waiting_)
                             .arg(static_cast<double>(settings_.shutdownGrace.count()) / 1000.0);
    listener_.SetBacklog(0);
    grace_.start(settings_.shutdownGrace);
    acceptWaiting();
    finishWhenDone();
}

void FeedbackServer::endGrace()
{
    if (graceOver_ || finished_)
        return;
    graceOver_ = true;
    grace_.stop();
    QList<QPointer<FeedbackConnection>> open;
    for (FeedbackConnection* connection : findChildren<FeedbackConnection*>(Qt::FindDirectChildrenOnly)) {
        if (connection->Started())
            open.append(connection);
    }
    if (!open.isEmpty())
        qInfo().noquote() << "grace time over: ending" << open.size() << "open connection(s)";
    for (const QPointer<FeedbackConnection>& connection : open) {
        if (connection)
            connection->EndNow(QStringLiteral("server stopping"));
    }
    sweep();
}

// After the grace time: the connections that waited their turn, then those still in
// the system's queue, are read one by one, each when the budget has room for the
// largest request. When the store takes nothing and the budget is used up, room
// never comes: what arrived is read all the same and counted as lost.
void FeedbackServer::sweep()
{
    while (!finished_) {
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
            next->EndNow(QStringLiteral("server stopping"));
        else
            next->EndAndThrowAway(QStringLiteral("server stopping"));
    }
}

FeedbackConnection* FeedbackServer::nextWaiting()
{
    for (auto& [address, client] : clients_) {
        if (!client.waiting.empty())
            return popWaiting(client);
    }
    return nullptr;
}

void FeedbackServer::finishWhenDone()
{
    if (!stopping_ || finished_ || listener_.Listening() || reading_ > 0 || waiting_ > 0)
        return;
    finished_ = true;
    grace_.stop();
    emit finished();
}

} // namespace scrivala
