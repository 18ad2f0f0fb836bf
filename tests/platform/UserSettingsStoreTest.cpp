/*
 * Tests the settings store's SaveSetting, GetSetting and DeleteSetting, which work by program,
 * section and key. A key that was never saved, or was deleted, returns the caller's default, and
 * so does the same key under another program. A saved empty value comes back empty instead of the
 * default. Every byte of a value survives the round trip.
 */
#include "platform/UserSettingsStore.h"
#include "tests/support/ByteOrderMarks.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

TEST(UserSettingsStore, ReadsBackWhatWasSavedAndTheDefaultOtherwise)
{
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Show Tips at Startup", "1"), "1");

    SaveSetting("StoreTest", "Options", "Show Tips at Startup", "0");
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Show Tips at Startup", "1"), "0");
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Other", "x"), "x");
    EXPECT_EQ(GetSetting("OtherProgram", "Options", "Show Tips at Startup", "1"), "1");

    // An empty string counts as a stored value, so the default "1" does not come back.
    SaveSetting("StoreTest", "Options", "Show Tips at Startup", "");
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Show Tips at Startup", "1"), "");
}

TEST(UserSettingsStore, KeepsEveryByteOfAValue)
{
    // The values are Latin-1, UTF-8, invalid byte sequences, and byte order marks at the start,
    // alone and after text. None may be transcoded or stripped.
    for (const std::string& value : { std::string("b\xE9t"), std::string("b\xC3\xA9t"), std::string("\xFF\xC0\xAF"),
             test::kBom + "bom", test::kSwappedBom + "ab", test::kBom, "a" + test::kBom }) {
        SaveSetting("StoreTest", "Options", "Eight Bit", value);
        EXPECT_EQ(GetSetting("StoreTest", "Options", "Eight Bit", ""), value);
    }
}

TEST(UserSettingsStore, DeletedValueGivesTheDefaultAgain)
{
    SaveSetting("StoreTest", "Options", "Gone", "0");
    DeleteSetting("StoreTest", "Options", "Gone");
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Gone", "1"), "1");
    // Deleting a key that was never saved must not throw.
    DeleteSetting("StoreTest", "Options", "Never There");
}

} // namespace
} // namespace scrivala
