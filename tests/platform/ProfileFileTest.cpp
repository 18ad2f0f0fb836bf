/*
 * Tests ProfileFile, which reads and writes sectioned key=value settings files. The first two
 * tests check how CopyValue and CopyList cut a value or a NUL-separated list to the caller's
 * buffer. The rest run against real files in a TempFolder: reading values, lists and whole
 * numbers, writing and deleting keys and sections, and the handling of permissions, links, shared
 * ownership, access lists, read-only and full mounts, FIFOs and sockets. Calls that depend on
 * another user's rights run in a child through AsUnprivilegedUser and report a text result. Tests
 * needing root or mount namespaces skip themselves when these are not available.
 */
#include "platform/ProfileFile.h"
#include "platform/RegularFile.h"
#include "platform/WriteAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace scrivala {
namespace {

namespace fs = std::filesystem;

// The buffer after a read: every byte, NULs included.
std::string bytes(const std::vector<char>& buffer)
{
    // Built from the iterator range, so embedded NULs and the trailing '#' bytes stay in the
    // comparison.
    return std::string(buffer.begin(), buffer.end());
}

// CopyValue writes at most size − 1 characters and a NUL, returning the characters copied. With 6
// bytes "abcdef" becomes "abcde\0" and 5, and with 8 the byte past the NUL stays '#'. With no
// buffer nothing is written and 0 is returned.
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

// CopyList ends each name with a NUL and the list with one more. A list that does not fit is cut
// to size − 2 characters and closed: 4 bytes give "A\0" plus NULs and 2. From 5 bytes the whole
// "A\0B\0" fits and 4 is returned, the final NUL not counted.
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
    // Returns exactly n characters of the buffer, so list results keep their inner NULs. The
    // buffer starts zeroed so nothing stray follows a short result.
    std::string Read(std::optional<std::string_view> section, std::optional<std::string_view> key,
        std::string_view def = "", std::size_t size = 256) const
    {
        std::vector<char> buffer(size, '\0');
        const std::size_t n = ProfileFile(path).GetString(section, key, def, buffer);
        return std::string(buffer.data(), n);
    }

    test::TempFolder folder;
    // Declared after folder, so folder is already constructed when File is called here.
    std::string path = folder.File("AppInfo.ini");
};

TEST_F(ProfileFileOnDisk, ReadsValuesListsAndDefaults)
{
    // The file mixes CRLF line ends with blanks around '=' and around a value, and the Name value
    // is read back without those blanks. A missing key or section gives the default.
    folder.Write("AppInfo.ini", "[User Info]\r\nAppID=QWERTY\r\nName = Ada \r\n[ToolColor]\r\nReview= 33023\r\n");
    EXPECT_EQ(Read("User Info", "Name"), "Ada");
    EXPECT_EQ(Read("User Info", "EMail", "none"), "none");
    EXPECT_EQ(Read("Nowhere", "Name", "none"), "none");
    // A null section lists the section names and a null key lists a section's keys, each name
    // ended by a NUL.
    EXPECT_EQ(Read(std::nullopt, std::nullopt), std::string("User Info\0ToolColor\0", 20));
    EXPECT_EQ(Read("User Info", std::nullopt), std::string("AppID\0Name\0", 11));

    std::vector<char> buffer(64, '\0');
    const std::size_t n = ProfileFile(path).GetSection("User Info", buffer);
    // GetSection gives the section's pairs as key=value, trimmed the same way and NUL-separated.
    EXPECT_EQ(std::string(buffer.data(), n), std::string("AppID=QWERTY\0Name=Ada\0", 22));
}

TEST_F(ProfileFileOnDisk, ReadsWholeNumbers)
{
    folder.Write("AppInfo.ini",
        "[N]\nplain=42\nblank= 7\nneg=-5\nplus=+3\nfraction=3.7\ntail=12abc\nword=abc\nempty=\n"
        "min=-2147483648\nmax=2147483647\nbig=2147483648\nsmall=-2147483649\nzeros=0000000000000000000012\n"
        "quoted=\" 12 \"\nquotedTab=\"\t-4\"\nquotedBlank=\" \"\n");
    // Reads the leading whole number of the value: blanks and one sign before the digits, digits
    // up to the first other character (3.7 → 3, 12abc → 12), and a word gives 0. Empty, missing
    // and out-of-int32 values give the default -99. Quotes are removed first, so a quoted blank
    // gives 0, not the default.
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
        { "quoted", 12 },
        { "quotedTab", -4 },
        { "quotedBlank", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFile(path).GetInt("N", c.key, -99), c.value) << c.key;
}

TEST_F(ProfileFileOnDisk, WriteCreatesFileAndSectionAndKeepsTheRest)
{
    // A missing file is created holding the section and key, with CRLF line ends.
    ASSERT_TRUE(ProfileFile(path).WriteString("User Info", "AppID", "QWERTY"));
    EXPECT_EQ(test::TempFolder::Read(path), "[User Info]\r\nAppID=QWERTY\r\n");

    folder.Write("AppInfo.ini", "; mine\n[A]\nk=1\n\n[B]\r\nraw \x01\xff bytes\nj=2");
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", "2"));
    ASSERT_TRUE(ProfileFile(path).WriteString("B", "n", "3"));
    // Other lines keep their bytes and line ends, control and high bytes included. A new key goes
    // at the end of its section, and a last line without a line end gets one first.
    EXPECT_EQ(test::TempFolder::Read(path), "; mine\n[A]\nk=2\n\n[B]\r\nraw \x01\xff bytes\nj=2\nn=3\n");
}

TEST_F(ProfileFileOnDisk, DeletesKeysAndSections)
{
    folder.Write("AppInfo.ini", "[A]\nk=1\nj=2\n[B]\nk=3\n");
    // A null value deletes the key, and a null key deletes the whole section with its header.
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", std::nullopt));
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nj=2\n[B]\nk=3\n");
    ASSERT_TRUE(ProfileFile(path).WriteString("A", std::nullopt, ""));
    EXPECT_EQ(test::TempFolder::Read(path), "[B]\nk=3\n");

    const std::string missing = folder.File("missing.ini");
    EXPECT_TRUE(ProfileFile(missing).WriteString("A", "k", std::nullopt));
    EXPECT_TRUE(ProfileFile(missing).WriteString("A", std::nullopt, ""));
    // Deleting from a missing file reports success.
    EXPECT_FALSE(fs::exists(missing)) << "deleting from a missing file creates none";
}

TEST_F(ProfileFileOnDisk, WriteLeavesNoTemporaryFileAndKeepsPermissions)
{
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    // Mode 0640 must survive the rewrite, and afterwards the folder holds only the file.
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

TEST_F(ProfileFileOnDisk, OwnFileIsReplacedWhole)
{
    // A reader that opened the file before the write keeps reading the old
    // contents whole: the write made a new file and renamed it into place.
    const std::string before = "[A]\r\nk=1\r\nlong=" + std::string(10000, 'x') + "\r\n";
    folder.Write("AppInfo.ini", before);
    struct stat old { };
    ASSERT_EQ(::stat(path.c_str(), &old), 0);
    // Opened before the write, this descriptor keeps referring to the old file after it is renamed
    // over.
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(ProfileFile(path).WriteString("A", "long", "short"));
    // One byte more than the old text, so any extra bytes after it would show in the comparison.
    std::string seen(before.size() + 1, '\0');
    const ssize_t n = ::pread(reader, seen.data(), seen.size(), 0);
    ::close(reader);
    seen.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(seen, before);
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\r\nk=1\r\nlong=short\r\n");
    struct stat now { };
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    // A new inode shows the file was replaced by a rename rather than rewritten in place.
    EXPECT_NE(now.st_ino, old.st_ino);
}

TEST_F(ProfileFileOnDisk, WritesThroughASymbolicLink)
{
    const std::string real = folder.Write("real.ini", "[A]\nk=1\n");
    // path becomes a link to real.ini. The write must change real.ini and leave the link a link.
    fs::create_symlink(real, path);
    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(test::TempFolder::Read(real), "[A]\nk=2\n");
}

TEST_F(ProfileFileOnDisk, FilesThatCannotBeReadGiveDefaultsAndAreNeverOverwritten)
{
    // A file beyond the size limit (sparse, so the test stays fast) and a folder in place of the file.
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    // resize_file extends the file without writing its data, and one byte past kMaxFileSize makes
    // it too large to read.
    fs::resize_file(path, ProfileFile::kMaxFileSize + 1);
    const std::string folderPath = folder.File("folder.ini");
    fs::create_directory(folderPath);

    for (const std::string& file : { path, folderPath }) {
        std::array<char, 16> buffer {};
        // GetString returns the default and its length, 3, as it does for a file that cannot be
        // read.
        EXPECT_EQ(ProfileFile(file).GetString("A", "k", "def", buffer), 3u) << file;
        EXPECT_EQ(std::string(buffer.data()), "def");
        EXPECT_EQ(ProfileFile(file).GetInt("A", "k", 9), 9);
        EXPECT_FALSE(ProfileFile(file).WriteString("A", "k", "2")) << file;
        EXPECT_FALSE(ProfileFile(file).WriteString("A", std::nullopt, "")) << file;
    }
    // Neither the large file nor the folder is changed by the refused writes.
    EXPECT_EQ(fs::file_size(path), ProfileFile::kMaxFileSize + 1);
    EXPECT_TRUE(fs::is_directory(folderPath));
}

TEST_F(ProfileFileOnDisk, FailedWritesChangeNothing)
{
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    // A value with a line break, a path in a missing folder and an empty path are all refused, and
    // the existing file keeps its text.
    EXPECT_FALSE(ProfileFile(path).WriteString("A", "k", "two\nlines"));
    EXPECT_FALSE(ProfileFile(folder.File("no/such/folder/x.ini")).WriteString("A", "k", "1"));
    EXPECT_FALSE(ProfileFile("").WriteString("A", "k", "1"));
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nk=1\n");
}

// What a write returned in the unprivileged child: "1" or "0".
std::string writtenAs(const std::function<bool()>& write)
{
    const test::ChildOutcome outcome = test::AsUnprivilegedUser([&] { return std::string(write() ? "1" : "0"); });
    // When the child did not run, its failure text is returned, which never equals "1" or "0", so
    // the comparison fails and shows the reason.
    return outcome.ran ? outcome.value : outcome.failure;
}

std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path().filename().string());
    // Sorted so comparisons do not depend on directory order.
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
    // Each case, deleting a key that is not there included, must return false in the child and
    // leave every byte as it was.
    for (const auto& c : cases) {
        EXPECT_EQ(writtenAs([&] { return ProfileFile(path).WriteString(c.section, c.key, c.value); }), "0") << c.what;
        EXPECT_EQ(test::TempFolder::Read(path), before) << c.what;
    }
    // No temporary file may remain after the refused writes.
    EXPECT_EQ(names(folder.Path()), std::vector<std::string> { "AppInfo.ini" });

    // Readable all the same, and writable again once the user may write it.
    EXPECT_EQ(test::AsUnprivilegedUser([&] { return std::to_string(ProfileFile(path).GetInt("B", "x", 0)); }).value, "3");
    // With mode 0666 the same write succeeds and changes only k's value.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(writtenAs([&] { return ProfileFile(path).WriteString("A", "k", "2"); }), "1");
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\r\nk=2\r\nj=2\r\n[B]\r\nx=3\r\n");
}

TEST_F(ProfileFileOnDisk, ReadOnlyFolderTakesWritesOfItsFilesButNoNewFile)
{
    // The file may be written, and is while the folder may be written too.
    fs::permissions(folder.Path(), fs::perms::all);
    folder.Write("AppInfo.ini", "[A]\nk=0\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(writtenAs([&] { return ProfileFile(path).WriteString("A", "k", "1"); }), "1");

    // No file can be made or renamed in a read-only folder: the file the user
    // may write is written in place, a new one cannot be made.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(writtenAs([&] { return ProfileFile(path).WriteString("A", "k", "2"); }), "1");
    EXPECT_EQ(writtenAs([&] { return ProfileFile(folder.File("new.ini")).WriteString("A", "k", "2"); }), "0");
    fs::permissions(folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nk=2\n");
    EXPECT_EQ(names(folder.Path()), std::vector<std::string> { "AppInfo.ini" });
}

// Ids for files shared between users: another user, and a group that the
// unprivileged user is given as a supplementary group.
constexpr uid_t kOtherUid = 65533;
constexpr gid_t kOtherGid = 65533;
constexpr gid_t kSharedGid = 65532;
// The unprivileged ids from the test support, under which the child runs.
constexpr uid_t kNobody = test::kUnprivilegedUid;
constexpr gid_t kNogroup = test::kUnprivilegedGid;

// An access control list giving the other user read and write, in the form the
// kernel stores it (version 2, entries of tag, permissions and id, ordered by tag).
std::string accessListForOtherUser()
{
    std::string acl;
    // put appends value in size bytes, lowest byte first.
    const auto put = [&acl](uint32_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto entry = [&put](uint16_t tag, uint16_t perm, uint32_t id) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    };
    // The list starts with the version as a 4-byte number, followed by 8-byte entries of 2-byte
    // tag, 2-byte permissions and 4-byte id.
    put(2, 4);
    entry(0x01, 6, UINT32_MAX); // the owner
    entry(0x02, 6, kOtherUid); // the other user
    entry(0x04, 6, UINT32_MAX); // the owning group
    entry(0x10, 6, UINT32_MAX); // the mask
    entry(0x20, 4, UINT32_MAX); // everyone else
    return acl;
}

std::string accessListOf(const std::string& file)
{
    std::string acl(256, '\0');
    // 256 bytes hold the five entries, 4 + 5 × 8 = 44 bytes. A failed read gives an empty string,
    // which cannot match the list.
    const ssize_t n = ::getxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    acl.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    return acl;
}

TEST_F(ProfileFileOnDisk, SharedFilesKeepOwnerGroupModeAndLinks)
{
    if (!test::DropsPrivileges())
        GTEST_SKIP() << "files of other users and groups can be set up only by root";
    fs::permissions(folder.Path(), fs::perms::all);

    enum Extra { None, SecondName, AccessList };
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderUid;
        gid_t folderGid;
        uid_t fileUid;
        gid_t fileGid;
        mode_t fileMode;
        // inPlace is true where a new file could not keep the old one's owner, group, second name
        // or access list, or could not be made in the folder. It is false where the child can
        // create a file that keeps them, such as its own file in the group it is given.
        bool inPlace;
        Extra extra = None;
    } cases[] = {
        { "another user's group-writable file", 0777, 0, 0, kOtherUid, kSharedGid, 0664, true },
        { "a file of root that everyone may write", 0777, 0, 0, 0, 0, 0666, true },
        { "another user's file in a sticky folder of another user", 01777, kOtherUid, kOtherGid, kOtherUid, kSharedGid,
            0664, true },
        { "root's file in a sticky folder of another user", 01777, kOtherUid, kOtherGid, 0, 0, 0666, true },
        { "the user's own file in a folder the user may not write", 0755, 0, 0, kNobody, kNogroup, 0644, true },
        { "the user's own file with a second name", 0777, 0, 0, kNobody, kNogroup, 0644, true, SecondName },
        { "the user's own file with an access list", 0777, 0, 0, kNobody, kNogroup, 0664, true, AccessList },
        // The rename keeps owner and group here, so the write stays atomic.
        { "the user's own file in a sticky folder of another user", 01777, kOtherUid, kOtherGid, kNobody, kNogroup,
            0600, false },
        { "the user's own file of the shared group", 0777, 0, 0, kNobody, kSharedGid, 0660, false },
        { "the user's own file in a folder that gives its group", 02777, 0, kSharedGid, kNobody, kSharedGid, 0640,
            false },
        { "the user's own file with its set-group-id bit", 0777, 0, 0, kNobody, kSharedGid, 02640, false },
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered folder, so one case's folder owner and mode cannot
        // affect another.
        const fs::path place = folder.Path() / std::to_string(++number);
        fs::create_directory(place);
        const std::string file = (place / "AppInfo.ini").string();
        const std::string second = (place / "second.ini").string();
        folder.Write(std::to_string(number) + "/AppInfo.ini", "[A]\r\nk=1\r\n[B]\r\nx=3\r\n");
        ASSERT_EQ(::chown(file.c_str(), c.fileUid, c.fileGid), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        if (c.extra == SecondName) {
            ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
        }
        const std::string acl = accessListForOtherUser();
        // Where the file system has no access lists, continue leaves the case out before the
        // folder's owner and mode are changed.
        if (c.extra == AccessList
            && ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
            std::cout << "[   NOTE   ] no access lists on this file system (" << std::strerror(errno)
                      << "); the case is left out\n";
            continue;
        }
        ASSERT_EQ(::chown(place.c_str(), c.folderUid, c.folderGid), 0);
        ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
        struct stat before { };
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        const test::ChildOutcome wrote = test::AsUnprivilegedUser(
            [&] { return std::string(ProfileFile(file).WriteString("A", "k", "2") ? "1" : "0"); }, { { kSharedGid } });
        ASSERT_TRUE(wrote.ran) << wrote.failure;
        EXPECT_EQ(wrote.value, "1");

        struct stat after { };
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(test::TempFolder::Read(file), "[A]\r\nk=2\r\n[B]\r\nx=3\r\n");
        EXPECT_EQ(after.st_uid, c.fileUid);
        EXPECT_EQ(after.st_gid, c.fileGid);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        // Comparing inodes tells an in-place write from a new file renamed over the old one.
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << (c.inPlace ? "not written in place" : "not replaced");
        std::vector<std::string> expected { "AppInfo.ini" };
        if (c.extra == SecondName) {
            EXPECT_EQ(test::TempFolder::Read(second), "[A]\r\nk=2\r\n[B]\r\nx=3\r\n");
            expected.push_back("second.ini");
        }
        if (c.extra == AccessList) {
            EXPECT_EQ(accessListOf(file), acl);
        }
        EXPECT_EQ(names(place), expected) << "no temporary file is left behind";
    }
}

TEST_F(ProfileFileOnDisk, RootKeepsTheOwnerOfAUsersFile)
{
    if (!test::DropsPrivileges())
        GTEST_SKIP() << "only root can write another user's file it may not write as that user";
    folder.Write("AppInfo.ini", "[A]\nk=1\n");
    // Mode 0440 and another user's ownership: root writes anyway, and the new file must keep that
    // owner, the shared group and the mode while the inode changes.
    ASSERT_EQ(::chown(path.c_str(), kNobody, kSharedGid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
    struct stat before { };
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    ASSERT_TRUE(ProfileFile(path).WriteString("A", "k", "2"));
    struct stat after { };
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(test::TempFolder::Read(path), "[A]\nk=2\n");
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kSharedGid);
    EXPECT_EQ(after.st_mode & 07777, 0440u);
    EXPECT_NE(after.st_ino, before.st_ino) << "root can hand the new file over and keep the write atomic";
}

// The inotify events seen since the last call, as a mask per watch.
std::map<int, uint32_t> drainEvents(int inotify)
{
    std::map<int, uint32_t> seen;
    // Aligned for inotify_event so the records below can be read through the cast. The descriptor
    // is non-blocking, so the loop ends at the first read that returns nothing.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(inotify, buffer, sizeof buffer);
        if (n <= 0)
            return seen;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            seen[event->wd] |= event->mask;
            // Each record is the fixed header followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

TEST_F(ProfileFileOnDisk, WritesThatDoNotHappenOpenNothingForWriting)
{
    // A program watching the files must see no write: every open for writing ends
    // in IN_CLOSE_WRITE, even one that writes nothing.
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string text = "[A]\nk=1\n";
    folder.Write("AppInfo.ini", text);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const std::string locked = folder.Write("locked.ini", text);
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);

    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0) << std::strerror(errno);
    const int writable = ::inotify_add_watch(inotify, path.c_str(), IN_ALL_EVENTS);
    const int readOnly = ::inotify_add_watch(inotify, locked.c_str(), IN_ALL_EVENTS);
    // The folder watch catches any temporary file created, renamed or removed beside the watched
    // files.
    const int inFolder
        = ::inotify_add_watch(inotify, folder.Path().c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    ASSERT_TRUE(writable >= 0 && readOnly >= 0 && inFolder >= 0) << std::strerror(errno);

    // Writes the file may take but that change nothing or cannot be held.
    EXPECT_FALSE(ProfileFile(path).WriteString("A", "k", "two\nlines"));
    // Deleting a key or a section that is not there succeeds, yet must open nothing for writing.
    EXPECT_TRUE(ProfileFile(path).WriteString("A", "none", std::nullopt));
    EXPECT_TRUE(ProfileFile(path).WriteString("None", std::nullopt, ""));
    // Writes of a file the user may not write.
    EXPECT_EQ(writtenAs([&] { return ProfileFile(locked).WriteString("A", "k", "2"); }), "0");
    EXPECT_EQ(writtenAs([&] { return ProfileFile(locked).WriteString("A", "k", std::nullopt); }), "0");
    EXPECT_EQ(writtenAs([&] { return ProfileFile(locked).WriteString("A", std::nullopt, ""); }), "0");

    std::map<int, uint32_t> seen = drainEvents(inotify);
    ::close(inotify);
    // Any of these means a file was opened for writing, changed, or replaced. IN_CLOSE_NOWRITE
    // must be present, showing the watch did see the reads.
    const uint32_t writing = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    for (const int watch : { writable, readOnly }) {
        EXPECT_EQ(seen[watch] & writing, 0u) << "events " << std::hex << seen[watch] << " on watch " << watch;
        EXPECT_NE(seen[watch] & IN_CLOSE_NOWRITE, 0u) << "the file was read, and the watch sees it";
    }
    EXPECT_EQ(seen[inFolder], 0u) << "no file made, renamed or removed in the folder";
    EXPECT_EQ(test::TempFolder::Read(path), text);
    EXPECT_EQ(test::TempFolder::Read(locked), text);
}

// Every call of a ProfileFile in one text, run in a child that must return
// within the time limit: a call that blocks fails the test instead of hanging it.
std::string everyCallWithin(const std::string& file)
{
    // Five seconds for the whole sequence; an open that blocked on a FIFO would exceed it.
    const test::ChildOutcome outcome = test::InChildWithin(5, [&] {
        const ProfileFile profile(file);
        std::array<char, 16> buffer {};
        // The count and the text are joined, so a returned default reads "3def".
        std::string calls = std::to_string(profile.GetString("A", "k", "def", buffer)) + buffer.data();
        calls += " " + std::to_string(profile.GetString("A", std::nullopt, "", buffer));
        calls += " " + std::to_string(profile.GetString(std::nullopt, std::nullopt, "", buffer));
        calls += " " + std::to_string(profile.GetSection("A", buffer));
        calls += " " + std::to_string(profile.GetInt("A", "k", 9));
        calls += std::string(" ") + (profile.WriteString("A", "k", "2") ? "1" : "0");
        calls += profile.WriteString("A", "k", std::nullopt) ? "1" : "0";
        calls += profile.WriteString("A", std::nullopt, "") ? "1" : "0";
        return calls;
    });
    return outcome.ran ? outcome.value : outcome.failure;
}

TEST_F(ProfileFileOnDisk, FifosAndSocketsReadAsMissingAndAreNeverWritten)
{
    // A FIFO's open waits for a writer (or a reader) that never comes.
    const std::string fifo = folder.File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0) << std::strerror(errno);
    const std::string link = folder.File("link.ini");
    fs::create_symlink(fifo, link);
    const std::string socket = folder.File("socket.ini");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its NUL.
    ASSERT_LT(socket.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(listener, 1), 0);

    // The default, three empty lists, the default number, and three refused writes.
    for (const std::string& file : { fifo, link, socket })
        EXPECT_EQ(everyCallWithin(file), "3def 0 0 0 9 000") << file;
    ::close(listener);

    // Afterwards each special file is still of its kind, and nothing new appears in the folder.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(socket).type(), fs::file_type::socket);
    EXPECT_EQ(names(folder.Path()), (std::vector<std::string> { "fifo.ini", "link.ini", "socket.ini" }));
}

// Runs `fn` as root in a mount namespace of its own, so that it can mount without
// touching the machine's mounts; the failure, or empty.
std::string inMountNamespace(const std::function<std::string()>& fn)
{
    const test::ChildOutcome outcome = test::InChildWithin(60, [&] {
        // Making / private and recursive keeps the mounts made here from reaching the parent
        // namespace. An 'S' prefix marks a setup failure, which the caller turns into a skip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("S") + std::strerror(errno);
        return fn();
    });
    return outcome.ran ? outcome.value : outcome.failure;
}

TEST_F(ProfileFileOnDisk, ReadOnlyMountsAndMountedFiles)
{
    if (!test::DropsPrivileges())
        GTEST_SKIP() << "mounting needs root";
    const std::string text = "[A]\nk=1\n";
    const fs::path frozen = folder.Path() / "frozen";
    fs::create_directory(frozen);
    const std::string stuck = folder.Write("frozen/AppInfo.ini", text);
    const std::string source = folder.Write("source.ini", text);
    const std::string mounted = folder.Write("mounted.ini", "");

    const std::string result = inMountNamespace([&] {
        // Root may write any file, but not on a read-only mount.
        if (::mount(frozen.c_str(), frozen.c_str(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, frozen.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("S") + std::strerror(errno);
        // OverwriteError must report EROFS for the file on the read-only mount, and the write must
        // then fail: "1" then "0".
        std::string seen = std::to_string(OverwriteError(stuck) == EROFS);
        seen += ProfileFile(stuck).WriteString("A", "k", "2") ? "1" : "0";
        // A file mounted over another name cannot be replaced by a rename.
        if (::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("S") + std::strerror(errno);
        seen += ProfileFile(mounted).WriteString("A", "k", "3") ? "1" : "0";
        return seen;
    });
    if (result.starts_with("S"))
        GTEST_SKIP() << "no mount namespace here: " << result.substr(1);
    EXPECT_EQ(result, "101");
    EXPECT_EQ(test::TempFolder::Read(stuck), text);
    EXPECT_EQ(test::TempFolder::Read(source), "[A]\nk=3\n") << "the mounted file was written in place";
    // Once the namespace is gone, the empty mounted.ini beneath the mount shows again.
    EXPECT_EQ(test::TempFolder::Read(mounted), "");
    EXPECT_EQ(names(folder.Path()), (std::vector<std::string> { "frozen", "mounted.ini", "source.ini" }));
}

// On a disk without a free page a file cannot be copied afresh; a write that
// does not make it longer (a deleted key, a shorter value) goes in place, one
// that does fails with the file as it was.
TEST_F(ProfileFileOnDisk, AFullDiskTakesWritesThatDoNotGrowTheFile)
{
    const fs::path disk = folder.Path() / "disk";
    fs::create_directory(disk);
    const std::string file = (disk / "PropMain.ini").string();
    const std::string text = "[Properties]\nRun=3\nScript1=x.txt\n";

    const std::string result = inMountNamespace([&] {
        // A 64 KiB tmpfs over the disk folder, visible only inside the namespace.
        if (::mount("scrivala-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("S") + std::strerror(errno);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || filler < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return std::string("Fsetting up the disk: ") + std::strerror(errno);
        ::close(fd);
        const std::string page(4096, 'f');
        // Writes pages until the disk refuses, leaving no free page.
        while (::write(filler, page.data(), page.size()) > 0) {
        }
        ::close(filler);
        const ProfileFile profile(file);
        std::string seen;
        // The longer value needs space and fails. The delete and the same-length change of Run
        // from 3 to 4 go in place: "011".
        seen += profile.WriteString("Properties", "Script1", "a much longer name.txt") ? "1" : "0";
        seen += profile.WriteString("Properties", "Script1", std::nullopt) ? "1" : "0";
        seen += profile.WriteString("Properties", "Run", "4") ? "1" : "0";
        std::string after;
        ReadRegularFile(file, after);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(disk))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            seen += " " + name;
        return seen + "|" + after;
    });
    if (result.starts_with("S"))
        GTEST_SKIP() << "no mount namespace here: " << result.substr(1);
    // The file ends with Run=4 and Script1 gone, and only the file and the filler are on the disk.
    EXPECT_EQ(result, "011 PropMain.ini filler|[Properties]\nRun=4\n");
}

} // namespace
} // namespace scrivala
