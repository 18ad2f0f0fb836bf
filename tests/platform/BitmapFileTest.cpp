#include "platform/BitmapFile.h"
#include "tests/platform/BitmapCases.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivala {
namespace {

const char* Name(BitmapCheck check)
{
    switch (check) {
    case BitmapCheck::Whole:
        return "whole";
    case BitmapCheck::Incomplete:
        return "incomplete";
    case BitmapCheck::Unsupported:
        return "unsupported";
    }
    return "?";
}

TEST(BitmapFile, EachLayoutIsWholeOnlyWithEveryPixelInTheBytes)
{
    for (const test::BitmapCase& c : test::BitmapCases())
        EXPECT_STREQ(Name(CheckBitmapBytes(c.bytes)), Name(c.expected)) << c.what;
}

// However the copy was interrupted, a map that ends before its last row byte is
// never taken for whole.
TEST(BitmapFile, EveryCutOfAHeightMapIsIncomplete)
{
    const std::string map = test::Bmp({});
    ASSERT_EQ(map.size(), 27482u);
    for (std::size_t length = 2; length < map.size(); ++length)
        ASSERT_EQ(CheckBitmapBytes(std::string_view(map).substr(0, length)), BitmapCheck::Incomplete) << length;
    EXPECT_EQ(CheckBitmapBytes(map), BitmapCheck::Whole);
}

} // namespace
} // namespace scrivala
