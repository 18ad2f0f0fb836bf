#pragma once

// One client of the feedback server. It splits what arrives into the five messages,
// answers a version check, and hands the request to the writer when the client
// closes the connection. It drops the connection when the client sends something
// malformed; when the client stays silent or keeps the connection open too long,
// it ends it: a request that can hold all five messages by then is stored marked
// as possibly cut, anything less is dropped. An ended connection costs the other
// clients nothing.
//
// It reads its socket itself rather than through QTcpSocket, which takes a reset
// for the end of the stream: a client that died in the middle of its last message
// would look like one that sent it whole.
//
// The memory for what it reads comes from the server's budget, in steps as the
// request grows; when the budget has no room, the connection stops reading until
// Resume finds some, and TCP holds the client back meanwhile.
//
// The idle and connection times measure the client: they run only while the
// connection is read, not while it waits for its turn or for memory. Every read
// tells the splitter when its bytes arrived (ArrivalLog): while the connection waits
// unread, the server notes when data arrives without reading it.

#include "feedback/ArrivalLog.h"
#include "feedback/ConnectionWatch.h"
#include "feedback/MessageSplitter.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivala {

class MemoryBudget;
struct ServerSettings;
class SubmissionWriter;

class FeedbackConnection : public QObject, private ConnectionWatch::Socket {
    Q_OBJECT

public:
    // The first step of a request's memory: most requests fit in it.
    static constexpr std::size_t kFirstBytes = 4 * 1024;

    // Why a connection is ended before its client closed it: a time limit of the
    // client's own, or the server's need (its end, no descriptors left). What the
    // server ends for its own reasons is counted as lost unless its request was
    // whole already.
    enum class EndedBy { Client, Server };

    // Takes over the connected socket `descriptor` and closes it when done. It
    // reads nothing, and its time limits do not run, before Start; until then it
    // notes when data arrives and reports the client's close.
    // `settings`, `writer`, `budget` and `watch` must outlive the connection.
    FeedbackConnection(int descriptor, const ServerSettings& settings, SubmissionWriter& writer, MemoryBudget& budget,
        ConnectionWatch& watch, QObject* parent = nullptr);
    ~FeedbackConnection() override;

    // The client's address, as the limit of connections per address counts it.
    const std::string& Address() const { return address_; }
    // The client's address as the log names it.
    const QString& AddressText() const { return addressText_; }
    // The socket, -1 once the connection is done.
    int Descriptor() const { return descriptor_; }

    void Start();
    bool Started() const { return started_; }
    // Waiting for room in the budget.
    bool Paused() const { return paused_; }
    std::size_t Held() const { return held_; }
    // Tries again to get room in the budget; true when reading goes on.
    bool Resume();

    // Reads what the client has sent by now, as far as the budget allows, and ends
    // the connection: one that reached its end is handled as always; otherwise a
    // request that can hold all five messages is stored marked as possibly cut,
    // and anything less is dropped for `why`.
    void EndNow(const QString& why, EndedBy by = EndedBy::Client);
    // The same for the end of the server when the store takes nothing and the
    // budget is used up: the request is read outside the budget, logged and
    // counted as lost (`lost`) instead of being stored.
    void EndAndThrowAway(const QString& why);
    // Whether any byte of a request arrived yet.
    bool Begun() const { return bytesRead_ > 0; }

signals:
    // The client closed or reset the connection while it waited unread.
    void clientClosed();
    // Reading stopped for want of memory.
    void paused();
    // A request that arrived could not be kept.
    void lost();
    // The connection is done; it deletes itself later.
    void ended();

private:
    enum class ReadStop { More, Empty, NoRoom, Ended };

    ConnectionWatch::Registration& Watched() override { return watched_; }
    void Quiet(ConnectionWatch::Moment since) override { arrivals_.EmptyAt(since); }
    void Ready(uint32_t events) override;
    void Note() override { noteArrival(); }
    void watchAs(ConnectionWatch::Mode mode);
    void noteQuiet();
    void noteArrival();
    ReadStop read(int reads);
    bool split(std::string_view bytes);
    std::size_t room() const;
    bool grow();
    void pause();
    void startTimers();
    void stopTimers();
    void closed(bool reset, const QString& why);
    void keep(ReceivedRequest request, const QString& ending);
    void drop(const QString& reason);
    void finish();
    void answerVersionCheck();
    void send(std::string_view bytes);

    int descriptor_;
    const ServerSettings& settings_;
    SubmissionWriter& writer_;
    MemoryBudget& budget_;
    ConnectionWatch& watch_;
    ConnectionWatch::Registration watched_;
    ArrivalLog arrivals_;
    MessageSplitter splitter_;
    QTimer idleTimer_;
    QTimer lifeTimer_;
    QString peer_; // address and port
    std::string address_;
    QString addressText_;
    std::size_t held_ = 0;
    std::size_t bytesRead_ = 0;
    // What is left of the connection time while the connection is not read.
    std::chrono::milliseconds lifeLeft_;
    bool started_ = false;
    bool paused_ = false;
    bool throwAway_ = false;
    bool answered_ = false;
    bool finished_ = false;
};

} // namespace scrivala
