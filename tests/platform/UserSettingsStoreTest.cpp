#include "platform/UserSettingsStore.h"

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

    SaveSetting("StoreTest", "Options", "Show Tips at Startup", "");
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Show Tips at Startup", "1"), "");
}

TEST(UserSettingsStore, KeepsEveryByteOfAValue)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string swapped = "\xEF\xBF\xBE";
    for (const std::string& value : { std::string("b\xE9t"), std::string("b\xC3\xA9t"), std::string("\xFF\xC0\xAF"),
             bom + "bom", swapped + "ab", bom, "a" + bom }) {
        SaveSetting("StoreTest", "Options", "Eight Bit", value);
        EXPECT_EQ(GetSetting("StoreTest", "Options", "Eight Bit", ""), value);
    }
}

TEST(UserSettingsStore, DeletedValueGivesTheDefaultAgain)
{
    SaveSetting("StoreTest", "Options", "Gone", "0");
    DeleteSetting("StoreTest", "Options", "Gone");
    EXPECT_EQ(GetSetting("StoreTest", "Options", "Gone", "1"), "1");
    DeleteSetting("StoreTest", "Options", "Never There");
}

} // namespace
} // namespace scrivala
