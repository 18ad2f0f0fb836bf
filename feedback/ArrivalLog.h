#pragma once

// When the bytes of one feedback connection arrived, as far as the server knows,
// for the splitter to tell the client's pauses from the server's own.
//
// The server learns that bytes arrived when it reads them or notes how many wait in
// the socket, and that nothing more had arrived when it finds the socket empty
// (a read that finds nothing, a look at how many wait, or a sweep of its sockets
// that does not list this one). So each piece of the stream arrived after the moment
// the connection was last found empty and by the moment it was seen, or by the
// system's receive time of its last byte. A hold-up of the server only widens the
// pieces it spans: a pause the server watched after a hold-up ended is a pause.

#include "feedback/MessageSplitter.h"

#include <chrono>
#include <cstddef>
#include <deque>

namespace scrivala {

class ArrivalLog {
public:
    using Moment = std::chrono::nanoseconds;

    // Pieces waiting for the splitter beyond this many (a connection that waits unread
    // while its client trickles) merge into the last, whose window then spans them.
    static constexpr std::size_t kMostPieces = 64;

    // Nothing beyond the bytes logged had arrived at `when`.
    void EmptyAt(Moment when);
    // The latest moment the connection was found empty, kUnwatched before it ever was.
    Moment EmptySince() const { return empty_; }

    // By `latest` the stream held `end` bytes: those beyond the ones logged arrived
    // after the connection was last found empty. Ignored when `end` is no further.
    void Arrived(std::size_t end, Moment latest);
    // How many bytes of the stream have been logged.
    std::size_t Logged() const { return logged_; }

    struct Piece {
        std::size_t end;
        ArrivalWindow window;
    };
    // The piece that holds byte `offset` of the stream, which must be logged and not
    // handed out.
    const Piece& At(std::size_t offset) const;
    // The bytes before `offset` have gone to the splitter.
    void HandedOut(std::size_t offset);

private:
    std::deque<Piece> pieces_;
    std::size_t logged_ = 0;
    std::size_t handedOut_ = 0;
    Moment empty_ = kUnwatched;
};

} // namespace scrivala
