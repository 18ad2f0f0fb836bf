#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace scrivala {

// The positions a scene-line reader looks up again and again while it tests
// every position of a line for keys: where the next letter, blank, non-letter,
// double quote or semicolon stands. Each kind of position is worked out for the
// whole line in one pass the first time it is asked for, so that finding the end
// of a value never rescans the line and reading a line stays linear in its
// length, however many keys it holds.
//
// Positions are 0-based; size() stands for "the end of the line".
class LineScanner {
public:
    explicit LineScanner(std::string_view line);

    std::string_view Line() const { return line_; }
    std::size_t size() const { return line_.size(); }

    // The first position at or behind `from` holding the character kind, size() when none.
    std::size_t NextLetter(std::size_t from);
    std::size_t NextBlank(std::size_t from);
    std::size_t NextNonLetter(std::size_t from);
    std::size_t NextQuote(std::size_t from);
    std::size_t NextEqualsOrQuote(std::size_t from);
    // The last ";" before position `before`, if any.
    std::optional<std::size_t> LastSemicolon(std::size_t before);

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

private:
    using Table = std::vector<uint32_t>;
    std::size_t Lookup(Table& table, std::size_t from, bool (*pred)(char));

    static constexpr uint32_t kNone = UINT32_MAX;

    std::string_view line_;
    Table nextLetter_, nextBlank_, nextNonLetter_, nextQuote_, nextEqualsOrQuote_, lastSemicolon_;
};

} // namespace scrivala
