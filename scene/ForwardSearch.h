#pragma once

#include <cstddef>
#include <string_view>

namespace scrivala {

// Finds in one line the first position at or behind a given one that holds a
// character of one kind, for a reader that asks as it moves through the line:
// its starting positions grow, or fall back by a few characters at most. The
// stretch it has already searched without a hit is remembered, so no stretch of
// the line is searched twice and all the finds of one pass over the line take
// time linear in its length, however far each of them reaches.
class ForwardSearch {
public:
    ForwardSearch(std::string_view line, bool (*kind)(char))
        : line_(line)
        , kind_(kind)
    {
    }
    // The kind that is one character, searched for the fastest way.
    ForwardSearch(std::string_view line, char c)
        : line_(line)
        , char_(c)
    {
    }

    // The first position at or behind `from` holding the kind; the line's length when none does.
    std::size_t Find(std::size_t from);

private:
    bool Holds(char c) const { return kind_ ? kind_(c) : c == char_; }
    std::size_t Scan(std::size_t from) const;

    std::string_view line_;
    bool (*kind_)(char) = nullptr;
    char char_ = 0;
    // Known: no position from begin_ up to found_ holds the kind, and found_ does
    // (or is the line's length).
    bool known_ = false;
    std::size_t begin_ = 0;
    std::size_t found_ = 0;
};

} // namespace scrivala
