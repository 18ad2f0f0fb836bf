/*
 * Tests the grey bitmap writer: the fixed 1078-byte header with its grey palette, the layout of
 * the 161 x 161 pixel rows, and SaveGreyBmp and LoadBmpTemplate on real files. The file tests each
 * work in a fresh folder, which entries() counts afterwards to show that a save left no temporary
 * file behind. Both calls report success as the string "1" and failure as a reason, and the tests
 * compare that text. Tests about permissions and ownership run the call in a child through
 * AsUnprivilegedUser, so the checks hold even under root. A call that could hang runs under
 * InChildWithin.
 */
#include "terraingen/modSaveGreyBMP.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace scrivala {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Replaces the file's contents with the bytes, truncating anything that was longer.
void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a little-endian unsigned number of `size` bytes (1 to 4) at offset `at`: the loop starts
// from the highest byte and shifts each lower one in, so bytes 5A 6B 00 00 give 0x6B5A, which is
// 27482.
uint32_t le(const std::vector<uint8_t>& b, std::size_t at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Checks a header against the values a 161 x 161 grey bitmap must carry.
void expectGreyHeader(const std::vector<uint8_t>& h)
{
    // An ASSERT ends only this helper, not the calling test; the palette loop below reads up to
    // byte 1077, so a shorter header must stop here.
    ASSERT_GE(h.size(), BmpHeaderSize);
    struct Field {
        std::size_t offset;
        int size;
        uint32_t value;
        const char* name;
    };
    // The values follow from the size. Each row of 161 one-byte pixels is padded to 164, a
    // multiple of four, so the rows take 161 x 164 = 26404 bytes. They start after the 14 + 40
    // header bytes and 256 four-byte palette entries, at 54 + 1024 = 1078, so the file is 1078 +
    // 26404 = 27482 bytes.
    const Field fields[] = {
        { 0, 1, 0x42, "signature B" },
        { 1, 1, 0x4D, "signature M" },
        { 2, 4, 27482, "file size" },
        { 6, 4, 0, "reserved" },
        { 10, 4, 1078, "offset of the pixel rows" },
        { 14, 4, 40, "information header size" },
        { 18, 4, 161, "width" },
        { 22, 4, 161, "height" },
        { 26, 2, 1, "planes" },
        { 28, 2, 8, "bits per pixel" },
        { 30, 4, 0, "compression" },
        { 34, 4, 26404, "size of the pixel rows" },
        { 46, 4, 256, "colours used" },
        { 50, 4, 0, "important colours" },
    };
    for (const auto& f : fields)
        EXPECT_EQ(le(h, f.offset, f.size), f.value) << f.name;
    // Palette entry i is the grey i, i, i in blue, green, red order, followed by a zero byte.
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t at = 54 + 4 * i;
        ASSERT_EQ(h[at], i) << "blue of entry " << i;
        ASSERT_EQ(h[at + 1], i) << "green of entry " << i;
        ASSERT_EQ(h[at + 2], i) << "red of entry " << i;
        ASSERT_EQ(h[at + 3], 0) << "entry " << i;
    }
}

// Each pixel gets x x 7 + y x 13 + 1, wrapped to a byte, so neighbouring pixels differ and a
// swapped x and y or a shifted row shows up.
PixelMap pattern()
{
    PixelMap map;
    for (int x = 0; x < PixelMap::Size; ++x)
        for (int y = 0; y < PixelMap::Size; ++y)
            map.Pixel(x, y, static_cast<uint8_t>(x * 7 + y * 13 + 1));
    return map;
}

class GreyBmpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs and tests apart; removing the folder first
        // clears whatever a crashed run left.
        dir_ = fs::temp_directory_path()
            / ("greybmp-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Counts what the folder holds, to show that no temporary file was left beside the map.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST(GreyBmp, HeaderCarriesTheGreyBitmapValues)
{
    const auto h = GreyBmpHeader();
    expectGreyHeader({ h.begin(), h.end() });
}

TEST(GreyBmp, BuiltTemplateIsTheHeader)
{
    // The template that ships beside the program.
    const fs::path built = DUNMERE_BUILT_TEMPLATE;
    // The build supplies this path through the DUNMERE_BUILT_TEMPLATE definition; the file must
    // carry the template's name and exactly the header's bytes.
    EXPECT_EQ(built.filename(), BmpTemplateName);
    const auto file = readAll(built);
    ASSERT_EQ(file.size(), BmpHeaderSize);
    expectGreyHeader(file);
    const auto h = GreyBmpHeader();
    EXPECT_TRUE(std::equal(file.begin(), file.end(), h.begin()));
}

TEST(GreyBmp, RowsRunBottomUpPaddedTo164Bytes)
{
    // Filling the header with 0xA5 shows that GreyBmpBytes copies whatever header it is given
    // rather than building its own.
    BmpHeader header {};
    header.fill(0xA5);
    const PixelMap map = pattern();
    const auto bytes = GreyBmpBytes(header, map);
    ASSERT_EQ(bytes.size(), 27482u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    for (int y = 0; y < PixelMap::Size; ++y) {
        // Rows run bottom-up: picture row y lies at 1078 + (160 - y) x 164, so row 160 starts the
        // pixel data at 1078 and row 0 starts at 27318.
        const std::size_t row = 1078 + static_cast<std::size_t>(160 - y) * 164;
        for (int x = 0; x < PixelMap::Size; ++x)
            ASSERT_EQ(bytes[row + static_cast<std::size_t>(x)], map.Pixel(x, y)) << x << "," << y;
        for (std::size_t pad = 161; pad < 164; ++pad)
            ASSERT_EQ(bytes[row + pad], 0) << "row " << y;
    }
    // The corners: the last pixel of row 0 is byte 27318 + 160 = 27478, followed by the three
    // padding bytes that end the file at 27482.
    EXPECT_EQ(bytes[1078], map.Pixel(0, 160));
    EXPECT_EQ(bytes[27478], map.Pixel(160, 0));
    EXPECT_EQ(bytes[27479], 0);
    EXPECT_EQ(bytes[27480], 0);
    EXPECT_EQ(bytes[27481], 0);
}

TEST_F(GreyBmpFiles, BlackPictureIsHeaderAndZeros)
{
    const auto path = dir_ / "black.bmp";
    // A default PixelMap is expected to save as all zeros after the header.
    ASSERT_EQ(SaveGreyBmp(path, GreyBmpHeader(), PixelMap {}), "1");
    const auto bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 27482u);
    const auto h = GreyBmpHeader();
    EXPECT_TRUE(std::equal(h.begin(), h.end(), bytes.begin()));
    EXPECT_TRUE(std::all_of(bytes.begin() + 1078, bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(GreyBmpFiles, ReplacesALongerFileWholeAndKeepsItsMode)
{
    const auto path = dir_ / "old.bmp";
    // At 40000 bytes, the old file is longer than the 27482 of a map, so a save that only
    // overwrote it would leave a tail; its 0640 mode must survive the save.
    writeAll(path, std::vector<uint8_t>(40000, 0x77));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(SaveGreyBmp(path, GreyBmpHeader(), pattern()), "1");
    EXPECT_EQ(readAll(path), GreyBmpBytes(GreyBmpHeader(), pattern()));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(GreyBmpFiles, FailedSaveReportsWhyAndLeavesWhatWasThere)
{
    // The reason comes back as the system's error text, and nothing is made in place of the
    // missing folder.
    const auto missing = dir_ / "no such folder" / "map.bmp";
    EXPECT_EQ(SaveGreyBmp(missing, GreyBmpHeader(), pattern()), "No such file or directory");
    EXPECT_FALSE(fs::exists(missing));

    // A folder under the chosen name cannot be replaced by the map.
    const auto folder = dir_ / "taken.bmp";
    fs::create_directory(folder);
    writeAll(folder / "inside", { 1, 2, 3 });
    EXPECT_EQ(SaveGreyBmp(folder, GreyBmpHeader(), pattern()), "Is a directory");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(readAll(folder / "inside"), (std::vector<uint8_t> { 1, 2, 3 }));
    // The one entry is the taken.bmp folder itself.
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(GreyBmpFiles, ReadOnlyFileIsNotReplaced)
{
    // The folder lets the user make and rename files, so only the file's own
    // permission can stop the save.
    fs::permissions(dir_, fs::perms::all);
    const auto path = dir_ / "locked.bmp";
    writeAll(path, { 9, 9, 9 });
    // With mode 0444, the unprivileged user may read the file but not write it, and so may the
    // owner when the test is not root; the save must be refused and the three bytes stay.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const test::ChildOutcome saved
        = test::AsUnprivilegedUser([&] { return SaveGreyBmp(path, GreyBmpHeader(), pattern()); });
    ASSERT_TRUE(saved.ran) << saved.failure;
    EXPECT_EQ(saved.value, "Permission denied");
    EXPECT_EQ(readAll(path), (std::vector<uint8_t> { 9, 9, 9 }));
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";

    // The same user saves a new map beside it.
    const auto fresh = dir_ / "fresh.bmp";
    // The same user can make a new file in the 0777 folder, which shows that the refusal above
    // came from the file and not from the folder.
    const test::ChildOutcome made
        = test::AsUnprivilegedUser([&] { return SaveGreyBmp(fresh, GreyBmpHeader(), pattern()); });
    ASSERT_TRUE(made.ran) << made.failure;
    EXPECT_EQ(made.value, "1");
    EXPECT_EQ(readAll(fresh), GreyBmpBytes(GreyBmpHeader(), pattern()));
}

TEST_F(GreyBmpFiles, AnotherUsersSharedMapKeepsItsOwnerGroupAndMode)
{
    if (!test::DropsPrivileges())
        GTEST_SKIP() << "files of other users and groups can be set up only by root";
    // A map another user shares with a group the user is in, in a folder where
    // the user may make files: saving it must not make it the user's.
    constexpr uid_t otherUser = 65533;
    // The child runs as nobody with this group added, so the group write bit of 0664 is what lets
    // it save. Checking owner, group and mode afterwards shows that the saved file still belongs
    // to the other user and group.
    constexpr gid_t sharedGroup = 65532;
    fs::permissions(dir_, fs::perms::all);
    const auto path = dir_ / "shared.bmp";
    writeAll(path, std::vector<uint8_t>(40000, 0x77));
    ASSERT_EQ(::chown(path.c_str(), otherUser, sharedGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);

    const test::ChildOutcome saved = test::AsUnprivilegedUser(
        [&] { return SaveGreyBmp(path, GreyBmpHeader(), pattern()); }, { { sharedGroup } });
    ASSERT_TRUE(saved.ran) << saved.failure;
    EXPECT_EQ(saved.value, "1");
    EXPECT_EQ(readAll(path), GreyBmpBytes(GreyBmpHeader(), pattern()));
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, otherUser);
    EXPECT_EQ(st.st_gid, sharedGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(GreyBmpFiles, FifoIsNeitherReadNorReplaced)
{
    // Opening a FIFO waits for its other end, which never comes.
    const auto fifo = dir_ / "pipe.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    // The five-second limit kills a child stuck in open, so a hang fails the test instead of
    // stalling it; the child joins both results with | and notes any change to the buffer.
    const test::ChildOutcome outcome = test::InChildWithin(5, [&] {
        BmpHeader data {};
        data.fill(0x5A);
        const std::string loaded = LoadBmpTemplate(fifo, data);
        const bool untouched = std::all_of(data.begin(), data.end(), [](uint8_t b) { return b == 0x5A; });
        return loaded + (untouched ? "" : " (buffer changed)") + "|" + SaveGreyBmp(fifo, GreyBmpHeader(), pattern());
    });
    ASSERT_TRUE(outcome.ran) << outcome.failure;
    EXPECT_EQ(outcome.value, "Not a regular file|Not a regular file");
    // The FIFO is still a FIFO: no map replaced it.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(GreyBmpFiles, TemplateReadsItsFirst1078Bytes)
{
    // This is 2000 bytes of i x 31 wrapped to a byte; only the first 1078 must land in the header,
    // and the rest are ignored.
    std::vector<uint8_t> longer(2000);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = static_cast<uint8_t>(i * 31);
    writeAll(dir_ / "long.tpl", longer);
    BmpHeader data {};
    ASSERT_EQ(LoadBmpTemplate(dir_ / "long.tpl", data), "1");
    EXPECT_TRUE(std::equal(data.begin(), data.end(), longer.begin()));
}

TEST_F(GreyBmpFiles, TemplateThatCannotBeReadLeavesTheBufferAlone)
{
    // This template holds 1077 bytes, one short of a header.
    writeAll(dir_ / "short.tpl", std::vector<uint8_t>(1077, 1));
    struct Case {
        fs::path path;
        std::string reason;
    };
    const Case cases[] = {
        { dir_ / "absent.tpl", "No such file or directory" },
        { dir_ / "short.tpl", "The template holds 1077 bytes instead of 1078." },
        { dir_, "Is a directory" },
    };
    for (const auto& c : cases) {
        BmpHeader data {};
        // The buffer is filled with 0x5A, so any write to it during a failed load shows.
        data.fill(0x5A);
        EXPECT_EQ(LoadBmpTemplate(c.path, data), c.reason) << c.path;
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](uint8_t b) { return b == 0x5A; })) << c.path;
    }
}

} // namespace
} // namespace scrivala
