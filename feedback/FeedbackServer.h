#pragma once

// The feedback server: takes the requests of the editor's feedback window on a TCP
// port, one FeedbackConnection per client.
//
// A request whose client sent it whole and closed is stored, whatever else goes
// on. So the server turns nobody away at its limits: it reads at most
// `maxConnections` connections at once and leaves further ones in the system's
// queue, where TCP holds their clients back, until one ends; so it does when the
// memory budget is used up. One client address may have at most
// `maxConnectionsPerAddress` connections read at once, so that a crowd of slow
// connections from one address cannot take the server: its further connections
// are taken from the queue, so that those of other addresses behind them are
// served, and wait their turn unread. One whose client has closed meanwhile holds a
// whole request and is read at once. As many as `maxConnections` of all addresses
// wait; beyond that, the one that has waited longest for a client that is still
// sending is ended like a connection that timed out. When the store refuses what
// the server holds and the budget is used up, the server lets no more connections
// into the system's queue, so that clients see a failure instead of sending what
// it cannot keep.
//
// Stop ends the server: it lets no more connections in, takes those already in the
// queue, gives the open ones the grace time to finish, then ends what is still open
// like a connection that timed out, and emits finished.

#include "feedback/CloseWatch.h"
#include "feedback/Listener.h"
#include "feedback/ServerSettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace scrivala {

class FeedbackConnection;
class MemoryBudget;
class SubmissionWriter;

class FeedbackServer : public QObject {
    Q_OBJECT

public:
    // `writer` and `budget` must outlive the server.
    FeedbackServer(ServerSettings settings, SubmissionWriter& writer, MemoryBudget& budget, QObject* parent = nullptr);
    ~FeedbackServer() override;

    // Starts listening on the address and port of the settings. Returns why it
    // cannot, or an empty text.
    QString Listen();
    QHostAddress Address() const { return listener_.Address(); }
    uint16_t Port() const { return listener_.Port(); }

    // Begins to end the server; called again, it ends the grace time at once.
    void Stop();
    // Requests that arrived whole but were thrown away at the end, because the
    // store took nothing and the budget was used up.
    std::size_t Lost() const { return lost_; }

signals:
    void finished();

private:
    // The connections of one client address.
    struct Client {
        int32_t reading = 0;
        std::deque<FeedbackConnection*> waiting;
    };
    enum class Hold { None, Connections, Memory };

    void writerProgressed();
    void updateListening();
    void acceptWaiting();
    void acceptLater();
    FeedbackConnection* open(int descriptor);
    void take(int descriptor);
    void start(FeedbackConnection* connection, Client& client);
    FeedbackConnection* popWaiting(Client& client);
    void evictLongestWaiting();
    void clientDone(FeedbackConnection* connection);
    void connectionEnded(FeedbackConnection* connection);
    void resumePaused();
    void hold(Hold reason);
    void endGrace();
    void sweep();
    FeedbackConnection* nextWaiting();
    void finishWhenDone();

    ServerSettings settings_;
    SubmissionWriter& writer_;
    MemoryBudget& budget_;
    Listener listener_;
    CloseWatch closeWatch_;
    QElapsedTimer clock_;
    std::map<std::string, Client> clients_;
    int32_t reading_ = 0;
    int32_t waiting_ = 0;
    std::vector<FeedbackConnection*> paused_;
    std::atomic<bool> progressPosted_ = false;
    bool acceptPosted_ = false;
    Hold holding_ = Hold::None;
    QElapsedTimer lastHoldLogged_;
    QElapsedTimer lastWaitLogged_;
    bool shut_ = false;
    bool stopping_ = false;
    bool graceOver_ = false;
    bool finished_ = false;
    QTimer grace_;
    std::size_t lost_ = 0;
};

} // namespace scrivala
