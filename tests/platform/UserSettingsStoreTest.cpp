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

} // namespace
} // namespace scrivala
