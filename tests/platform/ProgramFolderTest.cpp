/*
 * Checks the program-folder lookup and the Rnd helper. ProgramFolder is compared with the Linux
 * path of the running executable and is expected without a trailing slash. SetProgramFolder
 * overrides that folder until it is given nullopt. Rnd is seeded by Randomize and sampled many
 * times.
 */
#include "platform/ProgramFolder.h"
#include "platform/Rnd.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scrivala {
namespace {

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    const auto program = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), program.parent_path().string());
    EXPECT_NE(ProgramFolder().back(), '/');
}

TEST(ProgramFolder, CanBePointedElsewhereWithoutTrailingSlash)
{
    SetProgramFolder("/opt/scrivala/");
    EXPECT_EQ(ProgramFolder(), "/opt/scrivala");
    SetProgramFolder("/");
    EXPECT_EQ(ProgramFolder(), "");
    // Passing nullopt removes the override, so the executable's folder is reported again.
    SetProgramFolder(std::nullopt);
    EXPECT_EQ(ProgramFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(Rnd, StaysBelowOne)
{
    Randomize();
    double lowest = 1;
    double highest = 0;
    // All 20000 draws must lie in [0, 1), and the extremes must come within 0.01 of each end.
    for (int i = 0; i < 20000; ++i) {
        const double r = Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}

} // namespace
} // namespace scrivala
