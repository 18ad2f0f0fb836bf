/*
 * Find answers from the stretch known to hold no hit where it can, and otherwise calls Scan, which
 * walks forward from the start and records the new stretch and its find.
 */
#include "scene/ForwardSearch.h"

#include <algorithm>

namespace scrivala {

std::size_t ForwardSearch::Scan(std::size_t from) const
{
    if (!kind_)
        return std::min(line_.find(char_, from), line_.size());
    std::size_t p = from;
    while (p < line_.size() && !kind_(line_[p]))
        ++p;
    return p;
}

std::size_t ForwardSearch::Find(std::size_t from)
{
    const std::size_t length = line_.size();
    if (from >= length)
        return length;
    // A start inside the known stretch, or at its find, has the same answer without any scan.
    if (known_ && from >= begin_ && from <= found_)
        return found_;
    if (known_ && from < begin_) {
        for (std::size_t p = from; p < begin_; ++p) {
            if (Holds(line_[p]))
                return p;
        }
        begin_ = from;
        return found_;
    }
    const std::size_t p = Scan(from);
    known_ = true;
    begin_ = from;
    found_ = p;
    return p;
}

} // namespace scrivala
