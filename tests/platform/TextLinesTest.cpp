/*
 * Tests that SplitTextLines cuts 8-bit text into lines and that ReadTextLines reads a file's
 * lines. A CR LF pair or a lone CR ends a line, while a lone LF stays inside the line. A final
 * line end adds no empty line, and NUL bytes are kept. ReadTextLines gives std::nullopt for a
 * missing file, for a folder and for a FIFO. The FIFO case runs in a child through InChildWithin,
 * so an open that blocks shows up as a failure instead of a hung test.
 */
#include "platform/TextLines.h"

#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace scrivala {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, EndAtCrLfOrALoneCrButNotAtALoneLf)
{
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"one\ntwo\n", {"one\ntwo\n"}},
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"\r\n", {""}},
        {"\r\r\n\r", {"", "", ""}},
        {"a\n\rb\r\n\nc", {"a\n", "b", "\nc"}},
        {std::string("nul\0inside\r\n", 12), {std::string("nul\0inside", 10)}},
    };
    // Each failure prints the escaped input to show which case failed. For example, "\r\r\n\r"
    // reads as CR, then CR LF, then CR, which gives three empty lines and no fourth.
    for (const auto& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextLines, ReadFromAFile)
{
    test::TempFolder folder;
    const std::string file = folder.Write("tips.txt", "first\r\nsecond\rthird");

    EXPECT_EQ(ReadTextLines(file), (Lines {"first", "second", "third"}));
    EXPECT_EQ(ReadTextLines(folder.File("missing.txt")), std::nullopt);
    // A folder exists but has no lines to read, so it gives nullopt just like a missing file.
    EXPECT_EQ(ReadTextLines(folder.Path().string()), std::nullopt);
}

TEST(TextLines, FifoIsNotWaitedFor)
{
    // A FIFO chosen as a scene or tip file would block its open until a writer came.
    test::TempFolder folder;
    const std::string fifo = folder.File("scene.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const test::ChildOutcome outcome
        = test::InChildWithin(5, [&] { return std::string(ReadTextLines(fifo) ? "lines" : "none"); });
    // When ran is false the child did not finish, and failure says why. The value is then
    // meaningless, so the test stops here.
    ASSERT_TRUE(outcome.ran) << outcome.failure;
    EXPECT_EQ(outcome.value, "none");
}

} // namespace
} // namespace scrivala
