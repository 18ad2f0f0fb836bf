#include "platform/QtText8.h"

#include <gtest/gtest.h>

#include <random>

namespace scrivala {
namespace {

TEST(QtText8, ShowsUtf8AsQtDoesAndKeepsEveryOtherByte)
{
    EXPECT_EQ(Text8ToQt("b\xC3\xA9t \xE2\x82\xAC \xF0\x9F\x98\x80"),
        QString::fromUtf8("b\xC3\xA9t \xE2\x82\xAC \xF0\x9F\x98\x80"));
    const QString latin = Text8ToQt("b\xE9t");
    EXPECT_EQ(latin.size(), 3);
    EXPECT_NE(latin.at(1), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(QtToText8(latin), "b\xE9t");
    EXPECT_EQ(QtToText8(QStringLiteral("caf\u00E9")), "caf\xC3\xA9");
}

TEST(QtText8, RandomBytesComeBackExactlyThroughAQString)
{
    std::mt19937 random(1411);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(random() % 16, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 256);
        ASSERT_EQ(QtToText8(Text8ToQt(bytes)), bytes) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace scrivala
