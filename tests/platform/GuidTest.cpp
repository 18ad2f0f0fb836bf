/*
 * Checks Guid's text form: ToString writes the braced upper-case form, Parse reads it in either
 * case, and any other text parses to nullopt.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

constexpr Guid kSample{0x54E05B25, 0x3274, 0x476D, {0xB0, 0xFB, 0x73, 0x08, 0xD4, 0x5A, 0xA0, 0xBD}};

TEST(Guid, WritesAndReadsTheBracedForm)
{
    EXPECT_EQ(kSample.ToString(), "{54E05B25-3274-476D-B0FB-7308D45AA0BD}");
    EXPECT_EQ(Guid::Parse("{54E05B25-3274-476D-B0FB-7308D45AA0BD}"), kSample);
    EXPECT_EQ(Guid::Parse("{54e05b25-3274-476d-b0fb-7308d45aa0bd}"), kSample);
}

TEST(Guid, RefusesEveryOtherText)
{
    // Refused: empty text, no braces, a digit short, no closing brace, a wrong separator, a
    // non-hex digit and a dash out of place.
    for (const char* text : {"", "54E05B25-3274-476D-B0FB-7308D45AA0BD", "{54E05B25-3274-476D-B0FB-7308D45AA0B}",
                             "{54E05B25-3274-476D-B0FB-7308D45AA0BDX", "{54E05B25+3274-476D-B0FB-7308D45AA0BD}",
                             "{54E05B25-3274-476D-B0FB-7308D45AA0BG}", "{54E05B25-3274-476DB-0FB-7308D45AA0BD}"})
        EXPECT_EQ(Guid::Parse(text), std::nullopt) << text;
}

} // namespace
} // namespace scrivala
