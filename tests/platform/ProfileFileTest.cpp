#include "platform/ProfileFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace scrivala {
namespace {

namespace fs = std::filesystem;

// The buffer after a read: every byte, NULs included.
std::string bytes(const std::vector<char>& buffer)
{
    return std::string(buffer.begin(), buffer.end());
}

TEST(ProfileFile, ValueIsCutAtBufferLengthLessOne)
{
    const struct {
        std::size_t size;
        std::size_t count;
        std::string buffer; // filled with '#' before the call
    } cases[] = {
        { 0, 0, "" },
        { 1, 0, std::string("\0", 1) },
        { 4, 3, std::string("abc\0", 4) },
        { 6, 5, std::string("abcde\0", 6) },
        { 7, 6, std::string("abcdef\0", 7) },
        { 8, 6, std::string("abcdef\0#", 8) },
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(c.size, '#');
        EXPECT_EQ(ProfileFile::CopyValue("abcdef", buffer), c.count) << c.size;
        EXPECT_EQ(bytes(buffer), c.buffer) << c.size;
    }
}

TEST(ProfileFile, ListIsCutAtBufferLengthLessTwo)
{
    const std::vector<std::string> names { "A", "B" };
    const struct {
        std::size_t size;
        std::size_t count;
        std::string buffer;
    } cases[] = {
        { 0, 0, "" },
        { 1, 0, std::string("\0", 1) },
        { 2, 0, std::string("\0\0", 2) },
        { 3, 1, std::string("A\0\0", 3) },
        { 4, 2, std::string("A\0\0\0", 4) },
        { 5, 4, std::string("A\0B\0\0", 5) },
        { 6, 4, std::string("A\0B\0\0\0", 6) },
        { 7, 4, std::string("A\0B\0\0\0#", 7) },
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(c.size, '#');
        EXPECT_EQ(ProfileFile::CopyList(names, buffer), c.count) << c.size;
        EXPECT_EQ(bytes(buffer), c.buffer) << c.size;
    }
}

class ProfileFileOnDisk : public ::testing::Test {
protected:
    std::string Read(std::optional<std::string_view> section, std::optional<std::string_view> key,
        std::string_view def = "", std::size_t size = 256) const
    {
        std::vector<char> buffer(size, '\0');
        const std::size_t n = ProfileFile(path).GetString(section, key, def, buffer);
        return std::string(buffer.data(), n);
    }

    test::TempFolder folder;
    std::string path = folder.File("AppInfo.ini");
};

TEST_F(ProfileFileOnDisk, ReadsValuesListsAndDefaults)
{
    folder.Write("AppInfo.ini", "[User Info]\r\nAppID=QWERTY\r\nName = Ada \r\n[ToolColor]\r\nReview= 33023\r\n");
    EXPECT_EQ(Read("User Info", "Name"), "Ada");
    EXPECT_EQ(Read("User Info", "EMail", "none"), "none");
    EXPECT_EQ(Read("Nowhere", "Name", "none"), "none");
    EXPECT_EQ(Read(std::nullopt, std::nullopt), std::string("User Info\0ToolColor\0", 20));
    EXPECT_EQ(Read("User Info", std::nullopt), std::string("AppID\0Name\0", 11));

    std::vector<char> buffer(64, '\0');
    const std::size_t n = ProfileFile(path).GetSection("User Info", buffer);
    EXPECT_EQ(std::string(buffer.data(), n), std::string("AppID=QWERTY\0Name=Ada\0", 22));
}

TEST_F(ProfileFileOnDisk, ReadsWholeNumbers)
{
    folder.Write("AppInfo.ini",
        "[N]\nplain=42\nblank= 7\nneg=-5\nplus=+3\nfraction=3.7\ntail=12abc\nword=abc\nempty=\n"
        "min=-2147483648\nmax=2147483647\nbig=2147483648\nsmall=-2147483649\nzeros=0000000000000000000012\n");
    const struct {
        const char* key;
        int32_t value;
    } cases[] = {
        { "plain", 42 },
        { "blank", 7 },
        { "neg", -5 },
        { "plus", 3 },
        { "fraction", 3 },
        { "tail", 12 },
        { "word", 0 },
        { "empty", -99 },
        { "missing", -99 },
        { "min", INT32_MIN },
        { "max", INT32_MAX },
        { "big", -99 },
        { "small", -99 },
        { "zeros", 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFile(path).GetInt("N", c.key, -99), c.value) << c.key;
}

TEST_F(ProfileFileOnDisk, WriteCreatesFileAndSectionAndKeepsTheRest)
{
    ASSERT_TRUE(ProfileFile(path).WriteString("User Info", "AppID", "QWERTY"));
    EXPECT_EQ(test::TempFolder::Read(path), "[User Info]\r\nAppID=QWERTY\r\n");

    folder.Write("AppInfo.ini", "; mine\n[A]\nk=1\n\n[B]\r\nraw \x01\xff bytes\nj=2");
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", "2"));
    ASSERT_TRUE(ProfileFile(path).WriteString("B", "n", "3"));
    EXPECT_EQ(test::TempFolder::Read(path), "; mine\n[A]\nk=2\n\n[B]\r\nraw \x01\xff bytes\nj=2\nn=3\n");
}

TEST_F(ProfileFileOnDisk, DeletesKeysAndSections)
{
    folder.Write("AppInfo.ini", "[A]\nk=1\nj=2\n[B]\nk=3\n");
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", std::nullopt));
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nj=2\n[B]\nk=3\n");
    ASSERT_TRUE(ProfileFile(path).WriteString("A", std::nullopt, ""));
    EXPECT_EQ(test::TempFolder::Read(path), "[B]\nk=3\n");

    const std::string missing = folder.File("missing.ini");
    EXPECT_TRUE(ProfileFile(missing).WriteString("A", "k", std::nullopt));
    EXPECT_TRUE(ProfileFile(missing).WriteString("A", std::nullopt, ""));
    EXPECT_FALSE(fs::exists(missing)) << "deleting from a missing file creates none";
}

TEST_F(ProfileFileOnDisk, WriteLeavesNoTemporaryFileAndKeepsPermissions)
{
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", "2"));
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { "AppInfo.ini" });
}

TEST_F(ProfileFileOnDisk, WritesThroughASymbolicLink)
{
    const std::string real = folder.Write("real.ini", "[A]\nk=1\n");
    fs::create_symlink(real, path);
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(test::TempFolder::Read(real), "[A]\nk=2\n");
}

TEST_F(ProfileFileOnDisk, FilesThatCannotBeReadGiveDefaultsAndAreNeverOverwritten)
{
    // A file beyond the size limit (sparse, so the test stays fast) and a folder in place of the file.
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    fs::resize_file(path, ProfileFile::kMaxFileSize + 1);
    const std::string folderPath = folder.File("folder.ini");
    fs::create_directory(folderPath);

    for (const std::string& file : { path, folderPath }) {
        std::array<char, 16> buffer {};
        EXPECT_EQ(ProfileFile(file).GetString("A", "k", "def", buffer), 3u) << file;
        EXPECT_EQ(std::string(buffer.data()), "def");
        EXPECT_EQ(ProfileFile(file).GetInt("A", "k", 9), 9);
        EXPECT_FALSE(ProfileFile(file).WriteString("A", "k", "2")) << file;
        EXPECT_FALSE(ProfileFile(file).WriteString("A", std::nullopt, "")) << file;
    }
    EXPECT_EQ(fs::file_size(path), ProfileFile::kMaxFileSize + 1);
    EXPECT_TRUE(fs::is_directory(folderPath));
}

TEST_F(ProfileFileOnDisk, FailedWritesChangeNothing)
{
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    EXPECT_FALSE(ProfileFile(path).WriteString("A", "k", "two\nlines"));
    EXPECT_FALSE(ProfileFile(folder.File("no/such/folder/x.ini")).WriteString("A", "k", "1"));
    EXPECT_FALSE(ProfileFile("").WriteString("A", "k", "1"));
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nk=1\n");
}

// What a write returned in the unprivileged child: "1" or "0".
std::string writtenAs(const std::function<bool()>& write)
{
    const test::ChildOutcome outcome = test::AsUnprivilegedUser([&] { return std::string(write() ? "1" : "0"); });
    return outcome.ran ? outcome.value : outcome.failure;
}

std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(ProfileFileOnDisk, ReadOnlyFileFailsEveryWriteAndDelete)
{
    // A folder the user may write, so that only the file's own permission stops a write.
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string before = "[A]\r\nk=1\r\nj=2\r\n[B]\r\nx=3\r\n";
    folder.Write("AppInfo.ini", before);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    const struct {
        const char* what;
        std::optional<std::string_view> key;
        std::optional<std::string_view> value;
        const char* section = "A";
    } cases[] = {
        { "write a key", "k", "2" },
        { "add a key", "new", "2" },
        { "add a section", "k", "2", "C" },
        { "delete a key", "k", std::nullopt },
        { "delete a missing key", "none", std::nullopt },
        { "delete a section", std::nullopt, std::nullopt, "B" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writtenAs([&] { return ProfileFile(path).WriteString(c.section, c.key, c.value); }), "0") << c.what;
        EXPECT_EQ(test::TempFolder::Read(path), before) << c.what;
    }
    EXPECT_EQ(names(folder.Path()), std::vector<std::string> { "AppInfo.ini" });

    // Readable all the same, and writable again once the user may write it.
    EXPECT_EQ(test::AsUnprivilegedUser([&] { return std::to_string(ProfileFile(path).GetInt("B", "x", 0)); }).value, "3");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(writtenAs([&] { return ProfileFile(path).WriteString("A", "k", "2"); }), "1");
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\r\nk=2\r\nj=2\r\n[B]\r\nx=3\r\n");
}

TEST_F(ProfileFileOnDisk, ReadOnlyFolderFailsTheWrite)
{
    // The file may be written, and is while the folder may be written too.
    fs::permissions(folder.Path(), fs::perms::all);
    folder.Write("AppInfo.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(writtenAs([&] { return ProfileFile(path).WriteString("A", "k", "1"); }), "1");

    // No file can be made or renamed in a read-only folder.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(writtenAs([&] { return ProfileFile(path).WriteString("A", "k", "2"); }), "0");
    EXPECT_EQ(writtenAs([&] { return ProfileFile(folder.File("new.ini")).WriteString("A", "k", "2"); }), "0");
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nk=1\n");
    EXPECT_EQ(names(folder.Path()), std::vector<std::string> { "AppInfo.ini" });
}

} // namespace
} // namespace scrivala
