/*
 * Keeps one lookup table per character kind, built only on the first question about that kind.
 * Each table has size()+1 entries holding the answer for every start position, so building costs
 * one pass over the line and every later question is a single index. Lookup serves the five
 * forward kinds; LastSemicolon builds its own table in a forward pass.
 */
#include "scene/LineScanner.h"

#include <algorithm>
#include <limits>

namespace scrivala {

namespace {

bool isLetter(char c)
{
    return LineScanner::IsLetter(c);
}

bool isBlank(char c)
{
    return c == ' ';
}

bool isNonLetter(char c)
{
    return !LineScanner::IsLetter(c);
}

bool isQuote(char c)
{
    return c == '"';
}

bool isEqualsOrQuote(char c)
{
    return c == '=' || c == '"';
}

// Positions are held in 32 bits; a longer line is read up to that limit.
std::string_view limited(std::string_view line)
{
    // Capping the length keeps every position, and size() itself, below kNone, which marks "no
    // semicolon".
    return line.substr(0, std::numeric_limits<uint32_t>::max() - 2);
}

} // namespace

LineScanner::LineScanner(std::string_view line)
    : line_(limited(line))
{
}

std::size_t LineScanner::Lookup(Table& table, std::size_t from, bool (*pred)(char))
{
    // Answering here first means an empty line never builds a table.
    if (from >= line_.size())
        return line_.size();
    if (table.empty()) {
        table.resize(line_.size() + 1);
        uint32_t next = static_cast<uint32_t>(line_.size());
        table[line_.size()] = next;
        // For "a b" and blanks: table[3] = 3, table[2] = 3, table[1] = 1, table[0] = 1, so
        // NextBlank(0) is 1 and NextBlank(2) is 3.
        for (std::size_t i = line_.size(); i-- > 0;) {
            if (pred(line_[i]))
                next = static_cast<uint32_t>(i);
            table[i] = next;
        }
    }
    return table[from];
}

std::size_t LineScanner::NextLetter(std::size_t from)
{
    return Lookup(nextLetter_, from, isLetter);
}

std::size_t LineScanner::NextBlank(std::size_t from)
{
    return Lookup(nextBlank_, from, isBlank);
}

std::size_t LineScanner::NextNonLetter(std::size_t from)
{
    return Lookup(nextNonLetter_, from, isNonLetter);
}

std::size_t LineScanner::NextQuote(std::size_t from)
{
    return Lookup(nextQuote_, from, isQuote);
}

std::size_t LineScanner::NextEqualsOrQuote(std::size_t from)
{
    return Lookup(nextEqualsOrQuote_, from, isEqualsOrQuote);
}

std::optional<std::size_t> LineScanner::LastSemicolon(std::size_t before)
{
    if (lastSemicolon_.empty()) {
        lastSemicolon_.resize(line_.size() + 1);
        uint32_t last = kNone;
        // Each entry holds the last ";" strictly before its position, stored before position i
        // itself is tested; for "a;b;" the entries read none, none, 1, 1, 3.
        for (std::size_t i = 0; i <= line_.size(); ++i) {
            lastSemicolon_[i] = last;
            if (i < line_.size() && line_[i] == ';')
                last = static_cast<uint32_t>(i);
        }
    }
    // A `before` past the end is clamped to size(), the entry that covers the whole line.
    const uint32_t at = lastSemicolon_[std::min(before, line_.size())];
    return at == kNone ? std::nullopt : std::optional<std::size_t>(at);
}

} // namespace scrivala
