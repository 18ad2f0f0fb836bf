/*
 * Checks the generated palette pictures. Every button of every palette is drawn at the three icon
 * sizes, and each result must be a square RGB888 image on the mask grey with a fair part covered.
 * No two pictures of one palette may have the same bytes, and an index outside a palette must give
 * only background. A last test paints every picture onto one sheet with the mask grey made
 * see-through, and saves it in a screenshots folder beside the folder named by SCRIVALA_BIN_DIR.
 */
#include "shell/PaletteArt.h"

#include "tests/support/Pictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace scrivala {
namespace {

// The background grey that pictures are checked against; the sheet test turns exactly this colour
// transparent. It is 0xC0C0C0, the mask colour the picture lists report.
const QRgb kMask = qRgb(192, 192, 192);

// Narrows the spec's button count to int16_t, to match the 1-based int16_t indexes that
// PalettePicture takes.
int16_t ButtonCount(PaletteKind kind)
{
    return static_cast<int16_t>(PaletteSpecOf(kind).buttons.size());
}

TEST(PaletteArt, EveryPictureIsDrawnOnTheMaskGreyAtEachSize)
{
    for (const PaletteSpec& spec : PaletteSpecs())
        for (int16_t index = 1; index <= ButtonCount(spec.kind); ++index)
            for (const int size : { kSmallIconSize, kMedIconSize, kXLargeIconSize }) {
                // The trace names the palette, button and size, so a failure inside the triple
                // loop points at one picture.
                const QImage picture = PalettePicture(spec.kind, index, size);
                SCOPED_TRACE(std::string(spec.caption) + " " + std::to_string(index) + " at " + std::to_string(size));
                ASSERT_EQ(picture.size(), QSize(size, size));
                EXPECT_EQ(picture.format(), QImage::Format_RGB888);
                // Some background shows, and the drawing covers a fair part.
                const int covered = test::CoveredPixels(picture, kMask);
                // At a size of 24, for example, the covered count must lie strictly between 72
                // (576 / 8) and 576.
                EXPECT_LT(covered, size * size);
                EXPECT_GT(covered, size * size / 8);
            }
}

TEST(PaletteArt, PicturesOfOnePaletteDifferFromEachOther)
{
    for (const PaletteSpec& spec : PaletteSpecs()) {
        // Cleared for each palette, so pictures only need to differ within their own palette, not
        // across palettes.
        std::set<QByteArray> seen;
        for (int16_t index = 1; index <= ButtonCount(spec.kind); ++index) {
            const QImage picture = PalettePicture(spec.kind, index, kSmallIconSize);
            // The raw bytes of the image are the key. All pictures here share one size and format,
            // so equal bytes mean equal pictures; insert reports false when those bytes were
            // already seen.
            const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
            EXPECT_TRUE(seen.insert(bits).second) << spec.caption << " " << index;
        }
    }
}

TEST(PaletteArt, AnIndexOutsideThePaletteGivesTheBareBackground)
{
    // Indexes 0 and -1 lie below the 1-based range, and 30 lies past the 28 Items buttons.
    for (const int16_t index : { int16_t(0), int16_t(30), int16_t(-1) }) {
        const QImage picture = PalettePicture(PaletteKind::Items, index, kMedIconSize);
        EXPECT_EQ(test::CoveredPixels(picture, kMask), 0) << index;
    }
}

// Every palette at the three sizes, on a light toolbar colour with the mask grey
// left see-through, kept in the build folder for people to look at.
TEST(PaletteArt, SheetOfEveryPicture)
{
    // 29 columns give room for the longest palette; Structures has 29 buttons.
    constexpr int kColumns = 29;
    // One row per palette holds its three sizes stacked with 4 pixels after each, which uses the
    // sum of the sizes plus 12, so 16 leaves 4 pixels between palettes.
    const int cell = kXLargeIconSize + kMedIconSize + kSmallIconSize + 16;
    // Seven rows, one per palette, with a 4-pixel margin.
    QImage sheet(kColumns * (kXLargeIconSize + 4) + 4, 7 * cell + 4, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    int row = 0;
    for (const PaletteSpec& spec : PaletteSpecs()) {
        for (int16_t index = 1; index <= ButtonCount(spec.kind); ++index) {
            int y = 4 + row * cell;
            for (const int size : { kXLargeIconSize, kMedIconSize, kSmallIconSize }) {
                // Converted to ARGB32 so the mask pixels can be given zero alpha. pixel() returns
                // opaque values, as qRgb does, so the comparison with kMask is exact.
                QImage picture = PalettePicture(spec.kind, index, size).convertToFormat(QImage::Format_ARGB32);
                for (int py = 0; py < size; ++py)
                    for (int px = 0; px < size; ++px)
                        if (picture.pixel(px, py) == kMask)
                            picture.setPixel(px, py, qRgba(0, 0, 0, 0));
                // The column comes from the 1-based button index; each column is one extra-large
                // width plus a 4-pixel gap.
                painter.drawImage(4 + (index - 1) * (kXLargeIconSize + 4), y, picture);
                y += size + 4;
            }
        }
        ++row;
    }
    // The painter must end before the sheet is saved, or the save could see an unfinished image.
    painter.end();

    const char* binDir = std::getenv("SCRIVALA_BIN_DIR");
    // Without the variable the test stops rather than writing to an unknown place.
    ASSERT_NE(binDir, nullptr);
    // The screenshots folder goes in the parent of the bin folder, not inside it.
    const auto folder = std::filesystem::path(binDir).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sheet.save(QString::fromStdString((folder / "palette-pictures.png").string())));
}

} // namespace
} // namespace scrivala
