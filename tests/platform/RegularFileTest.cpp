#include "platform/RegularFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace scrivala {
namespace {

// A file of a fixed name in a shared folder: whatever was planted under the name
// neither blocks the write nor takes the bytes somewhere else.
TEST(ReplaceRegularFile, LinkIsReplacedAndWhatItNamedKept)
{
    const test::TempFolder folder;
    const std::string victim = folder.Write("victim.txt", "keep");
    const std::string name = folder.File("send.txt");
    const struct {
        const char* what;
        std::string target;
    } links[] = {
        { "link to a file", victim },
        { "link to nothing", folder.File("nowhere.txt") },
        { "link to a folder", folder.Path().string() },
    };
    for (const auto& link : links) {
        std::filesystem::remove(name);
        std::filesystem::create_symlink(link.target, name);
        EXPECT_EQ(ReplaceRegularFile(name, "new bytes"), 0) << link.what;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name))) << link.what;
        EXPECT_EQ(test::TempFolder::Read(name), "new bytes") << link.what;
    }
    EXPECT_EQ(test::TempFolder::Read(victim), "keep");
    EXPECT_FALSE(std::filesystem::exists(folder.File("nowhere.txt")));
    // Nothing but the two files is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(ReplaceRegularFile, FifoIsRefusedWithoutWaitingAndFilesAreWritten)
{
    const test::TempFolder folder;
    const std::string fifo = folder.File("Construct.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0) << std::strerror(errno);
    EXPECT_EQ(ReplaceRegularFile(fifo, "bytes"), kNotRegularFile);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    std::string read;
    EXPECT_EQ(ReadRegularFile(fifo, read), kNotRegularFile);

    const std::string file = folder.File("send.txt");
    EXPECT_EQ(ReplaceRegularFile(file, "first"), 0);
    EXPECT_EQ(ReplaceRegularFile(file, "second"), 0);
    EXPECT_EQ(test::TempFolder::Read(file), "second");
    EXPECT_EQ(ReplaceRegularFile("", "x"), ENOENT);
}

// Another user of a shared folder (the temporary folder, say) who knows the
// writer's process could create its temporary names first, were they made of
// the process id and a count; nothing there stops the write or takes its bytes.
TEST(WriteRegularFile, TemporaryNamesCreatedBeforehandDoNotStopTheWrite)
{
    const test::TempFolder folder;
    const std::string victim = folder.Write("victim.txt", "keep");
    const std::string pid = std::to_string(::getpid());
    for (const char* file : { "new.ini", "old.ini" }) {
        SCOPED_TRACE(file);
        const std::string path = folder.File(file);
        const bool old = std::string_view(file) == "old.ini";
        if (old)
            folder.Write(file, "old bytes");
        // Files and links to another file, under the names of the first thousand writes.
        for (int n = 0; n < 1000; ++n) {
            const std::string taken = std::string(".") + file + "." + pid + "." + std::to_string(n) + ".tmp";
            if (n % 2 == 0)
                folder.Write(taken, "taken");
            else
                std::filesystem::create_symlink(victim, folder.File(taken));
        }
        const auto before = std::distance(std::filesystem::directory_iterator(folder.Path()), {});

        EXPECT_EQ(WriteRegularFile(path, "new bytes"), 0);

        EXPECT_EQ(test::TempFolder::Read(path), "new bytes");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), before + (old ? 0 : 1))
            << "nothing is left behind";
    }
    EXPECT_EQ(test::TempFolder::Read(victim), "keep");
}

} // namespace
} // namespace scrivala
