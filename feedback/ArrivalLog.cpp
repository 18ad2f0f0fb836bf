#include "feedback/ArrivalLog.h"

#include <algorithm>
#include <stdexcept>

namespace scrivala {

void ArrivalLog::EmptyAt(Moment when)
{
    empty_ = std::max(empty_, when);
}

void ArrivalLog::Arrived(std::size_t end, Moment latest)
{
    if (end <= logged_)
        return;
    // A receive time a hair before the connection was found empty belongs to bytes
    // the system was queueing just then.
    const ArrivalWindow window { empty_, std::max(latest, empty_) };
    logged_ = end;
    if (pieces_.size() >= kMostPieces) {
        pieces_.back().end = end;
        pieces_.back().window.latest = window.latest;
        return;
    }
    pieces_.push_back({ end, window });
}

const ArrivalLog::Piece& ArrivalLog::At(std::size_t offset) const
{
    const auto piece =
        std::find_if(pieces_.begin(), pieces_.end(), [offset](const Piece& p) { return offset < p.end; });
    if (offset < handedOut_ || piece == pieces_.end())
        throw std::out_of_range("no logged piece holds this byte");
    return *piece;
}

void ArrivalLog::HandedOut(std::size_t offset)
{
    handedOut_ = std::max(handedOut_, offset);
    while (!pieces_.empty() && pieces_.front().end <= handedOut_)
        pieces_.pop_front();
}

} // namespace scrivala
