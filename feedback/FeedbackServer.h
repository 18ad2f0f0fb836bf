#pragma once

// The feedback server: takes the requests of the editor's feedback window on a TCP
// port, one FeedbackConnection per client.
//
// A request whose client sent it whole and closed is stored, whatever else goes
// on. So load never ends a connection; it decides only who is read first. Each
// client address has `maxConnectionsPerAddress` connections of its own, read as
// soon as they come; the `maxConnections` shared ones go to any address while
// free, so a crowd behind one address is read as it arrives while the server has
// room. What exceeds both waits its turn unread, its data held by the system, and
// is read when a connection ends; one whose client closes meanwhile holds a whole
// request and is read at once. The server takes connections from the system's
// queue while it has descriptors, so that a new address is seen beside a flood;
// only when they run out does it end a waiting connection still being sent, and
// counts it among the lost. When the store refuses what the server holds and the
// memory for requests is used up, it lets no more connections into the system's
// queue, so that clients wait to connect instead of sending what it cannot keep.
//
// Its life: serving (or letting nobody in while the store takes nothing), then,
// told to stop, stopping: it lets no more connections in, takes those already in
// the queue and reads every open one while the server makes progress; after the
// grace time without progress, ending: what is still open is ended like a
// connection that timed out, and what waits is read and stored; then finished.

#include "feedback/ConnectionWatch.h"
#include "feedback/Listener.h"
#include "feedback/ServerSettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    enum class State {
        Serving,  // takes every connection while it has descriptors
        Shut,     // the store takes nothing and memory is used up: lets nobody in
        Stopping, // reads what is open and queued while it makes progress
        Ending,   // the grace time is over: ends what is open, stores what waits
        Finished,
    };

    // `writer` and `budget` must outlive the server.
    FeedbackServer(ServerSettings settings, SubmissionWriter& writer, MemoryBudget& budget, QObject* parent = nullptr);
    ~FeedbackServer() override;

    // Starts listening on the address and port of the settings. Returns why it
    // cannot, or an empty text.
    QString Listen();
    QHostAddress Address() const { return listener_.Address(); }
    uint16_t Port() const { return listener_.Port(); }
    State CurrentState() const { return state_; }

    // Begins to end the server; called again, it ends the grace time at once.
    void Stop();
    // Requests that arrived but were not stored whole: thrown away at the end
    // because the store took nothing and memory was used up, or cut or dropped
    // because the server ended their connections for its own reasons.
    std::size_t Lost() const { return lost_; }

signals:
    void finished();

private:
    struct Waiting {
        uint64_t ticket;
        FeedbackConnection* connection;
    };
    // The connections of one client address.
    struct Client {
        int32_t reading = 0;
        std::deque<Waiting> waiting;
    };

    void writerProgressed();
    void updateListening();
    void acceptWaiting();
    void acceptLater();
    bool endAWaitingOne();
    void holdForDescriptors();
    FeedbackConnection* open(int descriptor);
    void take(int descriptor);
    bool mayStart(const Client& client) const;
    void start(FeedbackConnection* connection, Client& client);
    void startWaiting();
    FeedbackConnection* popWaiting(Client& client);
    bool leaveWaiting(Client& client, FeedbackConnection* connection);
    void clientDone(FeedbackConnection* connection);
    void connectionEnded(FeedbackConnection* connection);
    void resumePaused();
    void checkGrace();
    void endGrace();
    void sweep();
    FeedbackConnection* nextWaiting();
    void finishWhenDone();

    ServerSettings settings_;
    SubmissionWriter& writer_;
    MemoryBudget& budget_;
    Listener listener_;
    ConnectionWatch watch_;
    State state_ = State::Serving;
    std::map<std::string, Client> clients_;
    int32_t reading_ = 0;
    int32_t waiting_ = 0;
    // Connections the descriptors leave room for.
    int64_t openRoom_;
    uint64_t nextTicket_ = 0;
    std::size_t storedSeen_ = 0;
    std::vector<FeedbackConnection*> paused_;
    std::atomic<bool> progressPosted_ = false;
    bool acceptPosted_ = false;
    QElapsedTimer lastDescriptorsLogged_;
    QElapsedTimer lastWaitLogged_;
    QTimer grace_;
    std::size_t lost_ = 0;
};

} // namespace scrivala
