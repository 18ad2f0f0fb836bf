#pragma once

// Watches the sockets of the feedback server's connections in one epoll set, and
// keeps the server's clock.
//
// A connection being read is watched level-triggered: it is listed while data waits
// in it. A connection that waits its turn or for memory is watched edge-triggered:
// it is listed once for each arrival, so the server notes when data comes and when
// the client closes without reading anything. Each sweep asks the set once for every
// socket that is ready, at a moment the watch notes; it runs when a socket is ready
// and on a beat a few times per pause besides. A socket a sweep does not list had
// nothing new at that moment: that is how the server knows how long a connection
// stayed empty, which is the client's pause, whatever held the server up before or
// after.
//
// The watch also notes the server's last progress, bytes read or rows stored, for
// the grace time at its end.

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include <sys/epoll.h>

namespace scrivala {

class ConnectionWatch : public QObject {
    Q_OBJECT

public:
    using Moment = std::chrono::nanoseconds;

    enum class Mode { Read, Note };

    // What the watch knows of one socket; kept by its owner.
    struct Registration {
        bool added = false;
        Mode mode = Mode::Note;
        uint64_t from = 0; // the first sweep that covers the socket as it is watched now
        uint64_t listed = 0; // the last sweep that listed it
        uint64_t listedBefore = 0; // the one before that
        uint64_t served = 0; // the last sweep that let it act
    };

    // A socket of the set: what the watch knows of it, and what it does when a sweep
    // lists it.
    class Socket {
    public:
        virtual Registration& Watched() = 0;
        // A sweep listed the socket, which had nothing new at `since`.
        virtual void Quiet(Moment since) = 0;
        // The socket may act on what the sweep found.
        virtual void Ready(uint32_t events) = 0;
        // A socket read that the sweep left for the next one notes how much has
        // arrived.
        virtual void Note() = 0;

    protected:
        ~Socket() = default;
    };

    explicit ConnectionWatch(std::chrono::milliseconds pause, QObject* parent = nullptr);
    ~ConnectionWatch() override;

    // The server's monotonic clock.
    static Moment Now();
    // A time of the system's clocks as a moment of the same clock.
    static Moment MomentOf(const timespec& time);

    // Watches `descriptor` as `mode`, or changes how it is watched.
    void Watch(int descriptor, Socket& socket, Mode mode);
    // Called before the descriptor is closed.
    void Remove(int descriptor, Socket& socket);

    // The latest moment a sweep found nothing new on the socket, if any sweep did
    // since it is watched as it is now.
    std::optional<Moment> QuietAt(Socket& socket) const;

    // Asks the set for every ready socket and lets each act.
    void Sweep();

    void NoteProgress() { lastProgress_ = Now(); }
    std::chrono::milliseconds SinceProgress() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now() - lastProgress_);
    }

private:
    int epoll_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer beat_;
    std::vector<epoll_event> events_;
    std::size_t registered_ = 0;
    uint64_t sweeps_ = 0;
    Moment last_ { 0 };
    Moment beforeLast_ { 0 };
    bool sweeping_ = false;
    Moment lastProgress_;
};

} // namespace scrivala
