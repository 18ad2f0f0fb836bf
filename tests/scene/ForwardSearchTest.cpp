/*
 * Checks ForwardSearch, built from a predicate or from one character, against naiveFind, a plain
 * linear scan. Fixed start sequences grow, repeat, fall back and pass the line's end. Random lines
 * are then queried the way the line reader asks.
 */
#include "scene/ForwardSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace scrivala {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t naiveFind(const std::string& line, std::size_t from, bool (*kind)(char))
{
    for (std::size_t p = from; p < line.size(); ++p) {
        if (kind(line[p]))
            return p;
    }
    // No match, or a start at or past the end, gives line.size().
    return line.size();
}

TEST(ForwardSearch, FindsLikeAPlainSearchForGrowingAndFallingStarts)
{
    const struct {
        std::string line;
        std::vector<std::size_t> starts;
    } cases[] = {
        { "", { 0, 1, 5 } },
        { "ab1cd2", { 0, 2, 3, 3, 1, 4, 6, 9 } },
        { "1", { 0, 0, 1 } },
        { "xxxxxxxxx9", { 5, 2, 0, 9, 10 } },
        { "9xxxxxxxxx", { 3, 0, 1, 2 } },
    };
    for (const auto& c : cases) {
        ForwardSearch digits(c.line, isDigit);
        ForwardSearch nines(c.line, '9');
        // Starts repeat (3, 3) and fall (3 then 1), so Find must answer for a start earlier than
        // the previous one.
        for (std::size_t from : c.starts) {
            EXPECT_EQ(digits.Find(from), naiveFind(c.line, from, isDigit)) << c.line << " from " << from;
            EXPECT_EQ(nines.Find(from), naiveFind(c.line, from, [](char ch) { return ch == '9'; }))
                << c.line << " from " << from;
        }
    }

    // Random lines asked the way the line reader asks: starts that grow, falling back a little now and then.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Lines run from 0 to 79 characters, with about one in six a '5'.
        std::string line(random() % 80, 'x');
        for (char& ch : line)
            ch = random() % 6 == 0 ? '5' : 'x';
        ForwardSearch search(line, isDigit);
        std::size_t at = 0;
        for (int step = 0; step < 60; ++step) {
            at += random() % 4;
            // Once at reaches 14, about a third of the starts fall back by up to 13 places.
            const std::size_t from = at >= 14 && random() % 3 == 0 ? at - random() % 14 : at;
            ASSERT_EQ(search.Find(from), naiveFind(line, from, isDigit)) << line << " from " << from;
        }
    }
}

} // namespace
} // namespace scrivala
