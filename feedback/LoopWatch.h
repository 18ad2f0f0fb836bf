#pragma once

// The feedback server's monotonic clock, and a watch on its own promptness.
//
// A pause between two reads of a connection is one the client made only when the
// server was ready to read all along: the event loop turned without a hold-up in
// between. A beat a few times per pause notes every turn; a gap between beats of
// half a pause or more (the process was stopped, swapped out, or busy) is a
// hold-up, and a read made after one is late, unless the loop had watched the
// connection for the whole pause before the hold-up began. The watch also notes
// the server's last progress, bytes read or rows stored, for the grace time at its
// end.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>

namespace scrivala {

class LoopWatch : public QObject {
    Q_OBJECT

public:
    explicit LoopWatch(std::chrono::milliseconds pause, QObject* parent = nullptr);

    std::chrono::milliseconds Now() const { return std::chrono::milliseconds(clock_.elapsed()); }

    // A mark to compare later hold-ups with.
    uint64_t Mark() const { return holdUps_; }
    // The loop was held up since `mark` was taken, or is held up now.
    bool HeldUpSince(uint64_t mark) const;
    // A connection found empty at `since`, when `mark` was taken, and watched since:
    // whatever arrives on it now came at least `pause` after what was there before.
    // Either the loop was not held up since, or it turned without a hold-up for that
    // long before the first one began: what had arrived by then would have been
    // read then.
    bool PausedSince(uint64_t mark, std::chrono::milliseconds since, std::chrono::milliseconds pause) const;

    void NoteProgress() { lastProgress_ = Now(); }
    std::chrono::milliseconds SinceProgress() const { return Now() - lastProgress_; }

private:
    void beat();

    QElapsedTimer clock_;
    QTimer beat_;
    std::chrono::milliseconds holdUp_;
    std::chrono::milliseconds lastBeat_{0};
    std::chrono::milliseconds lastProgress_{0};
    uint64_t holdUps_ = 0;
    // When the latest hold-ups began, by their number.
    std::array<std::chrono::milliseconds, 64> holdUpBegan_{};
};

} // namespace scrivala
