#pragma once

// BMP files of every layout the bitmap check knows, whole, cut short and
// malformed, made from a description of their headers.

#include "platform/BitmapFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace scrivala::test {

// The headers of a bitmap; by default those of a height map: 161 x 161 pixels of
// 8 bits behind a table of 256 colours, 1078 bytes in all.
struct BmpLayout {
    std::uint32_t headerSize = 40;
    std::int32_t width = 161;
    std::int32_t height = 161;
    std::uint16_t planes = 1;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    // 0: as many as the bit count addresses.
    std::uint32_t coloursUsed = 0;
    // Where the pixels begin; right behind the colour table when not given.
    std::optional<std::uint32_t> pixelsAt;

    BmpLayout& HeaderSize(std::uint32_t v)
    {
        headerSize = v;
        return *this;
    }
    BmpLayout& Width(std::int32_t v)
    {
        width = v;
        return *this;
    }
    BmpLayout& Height(std::int32_t v)
    {
        height = v;
        return *this;
    }
    BmpLayout& Planes(std::uint16_t v)
    {
        planes = v;
        return *this;
    }
    BmpLayout& Bits(std::uint16_t v)
    {
        bits = v;
        return *this;
    }
    BmpLayout& Compression(std::uint32_t v)
    {
        compression = v;
        return *this;
    }
    BmpLayout& ColoursUsed(std::uint32_t v)
    {
        coloursUsed = v;
        return *this;
    }
    BmpLayout& PixelsAt(std::uint32_t v)
    {
        pixelsAt = v;
        return *this;
    }
};

inline void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The file and information headers, the masks and the colour table.
inline std::string BmpHeaders(const BmpLayout& l)
{
    const bool core = l.headerSize == 12;
    std::string bytes(14 + l.headerSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 14, l.headerSize, 4);
    if (core) {
        PutLe(bytes, 18, static_cast<std::uint32_t>(l.width), 2);
        PutLe(bytes, 20, static_cast<std::uint32_t>(l.height), 2);
        PutLe(bytes, 22, l.planes, 2);
        PutLe(bytes, 24, l.bits, 2);
    } else {
        PutLe(bytes, 18, static_cast<std::uint32_t>(l.width), 4);
        PutLe(bytes, 22, static_cast<std::uint32_t>(l.height), 4);
        PutLe(bytes, 26, l.planes, 2);
        PutLe(bytes, 28, l.bits, 2);
        PutLe(bytes, 30, l.compression, 4);
        PutLe(bytes, 46, l.coloursUsed, 4);
    }
    const bool bitFields = l.compression == 3;
    if (bitFields) {
        // 5-6-5 for 16 bits, 8-8-8 for 32; in the header from version 4 on.
        const std::uint32_t masks[] = { l.bits == 16 ? 0xF800u : 0xFF0000u, l.bits == 16 ? 0x07E0u : 0xFF00u,
            l.bits == 16 ? 0x001Fu : 0xFFu };
        const std::size_t at = l.headerSize >= 108 ? 54 : bytes.size();
        if (l.headerSize < 108)
            bytes.resize(bytes.size() + 12);
        for (std::size_t i = 0; i < 3; ++i)
            PutLe(bytes, at + 4 * i, masks[i], 4);
    }
    if (l.bits <= 8) {
        const std::uint32_t colours = l.coloursUsed != 0 ? l.coloursUsed : 1u << l.bits;
        const std::size_t entry = core ? 3 : 4;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const auto level = static_cast<char>(i * 255 / (colours > 1 ? colours - 1 : 1));
            bytes += std::string(3, level);
            if (entry == 4)
                bytes += '\0';
        }
    }
    const std::uint32_t pixels = l.pixelsAt.value_or(static_cast<std::uint32_t>(bytes.size()));
    if (pixels > bytes.size() && pixels < bytes.size() + 4096)
        bytes.resize(pixels, '\x55');
    PutLe(bytes, 10, pixels, 4);
    return bytes;
}

// The bytes of every pixel row of an uncompressed bitmap: a pattern that makes
// no two neighbouring pixels alike.
inline std::string BmpRows(const BmpLayout& l)
{
    if (l.width < 1)
        return {};
    const std::size_t stride = (static_cast<std::size_t>(l.width) * l.bits + 31) / 32 * 4;
    const std::size_t rows = static_cast<std::size_t>(std::abs(static_cast<long long>(l.height)));
    std::string bytes(stride * rows, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 37 + i / stride * 11) & 0xFF);
    return bytes;
}

// A bitmap of 7 x 3 pixels, small enough for any layout.
inline BmpLayout Small()
{
    return BmpLayout().Width(7).Height(3);
}

inline std::string Bmp(const BmpLayout& l)
{
    return BmpHeaders(l) + BmpRows(l);
}

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

struct BitmapCase {
    std::string what;
    std::string bytes;
    BitmapCheck expected;
};

inline std::vector<BitmapCase> BitmapCases()
{
    using enum BitmapCheck;
    const std::string whole = Bmp(BmpLayout());
    const BmpLayout topDown = BmpLayout().Height(-161);

    const BmpLayout rle8 = Small().Compression(1);
    const BmpLayout rle4 = Small().Compression(2).Bits(4);
    // Rows of 7 pixels, bottom up: a run of 7; a run of 3 and a literal run of 4;
    // runs of 2 and 5. An end of line ends each of the first two, an end of the
    // bitmap the last.
    const std::string rle8Rows[] = {
        Bytes({ 7, 10, 0, 0 }),
        Bytes({ 3, 20, 0, 4, 1, 2, 3, 4, 0, 0 }),
        Bytes({ 2, 30, 5, 40 }),
    };
    const std::string rle8Whole = rle8Rows[0] + rle8Rows[1] + rle8Rows[2] + Bytes({ 0, 1 });
    // A literal run of 5 nibbles takes 3 bytes and one more to end on a word.
    const std::string rle4Whole =
        Bytes({ 7, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 2, 0x89, 0, 0, 4, 0xAB, 3, 0xCD, 0, 0, 0, 1 });

    return {
        { "a 161 x 161 height map", whole, Whole },
        { "a height map with bytes behind its rows", whole + "tail", Whole },
        { "a top-down height map", Bmp(topDown), Whole },
        { "pixels further on than the colour table ends", Bmp(Small().PixelsAt(2000)), Whole },
        { "16 colours used", Bmp(Small().ColoursUsed(16)), Whole },
        { "1 bit", Bmp(Small().Bits(1).Width(33)), Whole },
        { "4 bits", Bmp(Small().Bits(4)), Whole },
        { "16 bits", Bmp(Small().Bits(16)), Whole },
        { "24 bits", Bmp(Small().Bits(24)), Whole },
        { "32 bits", Bmp(Small().Bits(32)), Whole },
        { "16-bit fields behind the header", Bmp(Small().Bits(16).Compression(3)), Whole },
        { "32-bit fields in a version 5 header", Bmp(Small().HeaderSize(124).Bits(32).Compression(3)), Whole },
        { "a version 4 header", Bmp(Small().HeaderSize(108)), Whole },
        { "an OS/2 2.x header", Bmp(Small().HeaderSize(64)), Whole },
        { "an OS/2 1.x header with 3-byte colours", Bmp(Small().HeaderSize(12)), Whole },
        { "an OS/2 1.x header, top-down 24 bits", Bmp(Small().HeaderSize(12).Bits(24).Height(-3)), Whole },
        { "RLE8 runs over every pixel", BmpHeaders(rle8) + rle8Whole, Whole },
        { "RLE8 runs that end with the data", BmpHeaders(rle8) + rle8Whole.substr(0, rle8Whole.size() - 2), Whole },
        { "RLE8 ended by half an end of bitmap", BmpHeaders(rle8) + rle8Whole.substr(0, rle8Whole.size() - 1), Whole },
        { "RLE8 with a jump of nothing", BmpHeaders(rle8) + Bytes({ 0, 2, 0, 0 }) + rle8Whole, Whole },
        { "RLE4 runs over every pixel", BmpHeaders(rle4) + rle4Whole, Whole },
        // Encoders that pad every row to four pixels write runs of eight here. The
        // reader cuts a run at the end of the bottom row and lets any other go on
        // into the row's padding.
        { "RLE8 runs into the padding of every row",
            BmpHeaders(rle8) + Bytes({ 8, 10, 0, 0, 3, 20, 5, 25, 0, 0, 2, 30, 6, 40, 0, 0, 0, 1 }), Whole },
        { "an RLE8 literal run into the padding of a row",
            BmpHeaders(rle8) + rle8Rows[0] + Bytes({ 3, 20, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0 }) + rle8Rows[2], Whole },
        // Cut at the end of the bottom row, the literal run leaves its fifth byte
        // and its padding to be read as a run of nothing.
        { "an RLE8 literal run past the end of the bottom row",
            BmpHeaders(rle8) + Bytes({ 3, 20, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0 }) + rle8Rows[1] + rle8Rows[2], Whole },
        // The second row's run of 11 fills it, its padding and the first three
        // pixels of the row below, which a jump passed by.
        { "an RLE8 run past a row that paints what a jump passed by in the row below",
            BmpHeaders(rle8) + Bytes({ 0, 2, 3, 0, 4, 10, 0, 0, 11, 20, 0, 0 }) + rle8Rows[2], Whole },
        { "RLE4 runs into the padding of a row",
            BmpHeaders(rle4)
                + Bytes(
                    { 7, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 3, 0x89, 0, 0, 0, 8, 0xAB, 0xCD, 0xEF, 0x01, 0, 1 }),
            Whole },

        { "no bytes", "", Unsupported },
        { "a PNG signature", "\x89PNG\r\n\x1A\n" + whole.substr(8), Unsupported },
        { "a header size the reader does not know", Bmp(Small().HeaderSize(56)), Unsupported },
        { "two planes", Bmp(Small().Planes(2)), Unsupported },
        { "2 bits", Bmp(Small().Bits(2)), Unsupported },
        { "JPEG compression", Bmp(Small().Compression(4)), Unsupported },
        { "RLE8 on 4 bits", Bmp(Small().Compression(1).Bits(4)), Unsupported },
        { "bit fields on 24 bits", Bmp(Small().Compression(3).Bits(24)), Unsupported },
        { "257 colours used", Bmp(Small().ColoursUsed(257)), Unsupported },
        { "a width of 0", Bmp(Small().Width(0)), Unsupported },
        { "a negative width", Bmp(Small().Width(-7)), Unsupported },
        { "a height of 0", Bmp(Small().Height(0)), Unsupported },
        { "the lowest height", BmpHeaders(Small().Height(INT32_MIN)) + "rows", Unsupported },
        { "pixels that begin inside the colour table", Bmp(Small().PixelsAt(1077)), Unsupported },
        { "16-bit pixels that begin on the masks", Bmp(Small().Bits(16).Compression(3).PixelsAt(54)), Unsupported },
        // At 32 bits a pixel, as the reader counts, more than its 128 MB.
        { "an RLE8 picture larger than the reader decodes",
            BmpHeaders(BmpLayout(rle8).Width(8192).Height(4097)) + rle8Whole, Unsupported },

        { "the file header alone", whole.substr(0, 14), Incomplete },
        { "the signature alone", "BM", Incomplete },
        { "cut in the information header", whole.substr(0, 30), Incomplete },
        { "cut in the colour table", whole.substr(0, 600), Incomplete },
        { "the headers alone", whole.substr(0, 1078), Incomplete },
        { "the first 5000 bytes", whole.substr(0, 5000), Incomplete },
        { "one byte short", whole.substr(0, whole.size() - 1), Incomplete },
        { "top-down, one byte short", Bmp(topDown).substr(0, whole.size() - 1), Incomplete },
        { "pixels that begin past the end", BmpHeaders(Small().PixelsAt(1200)).substr(0, 1100), Incomplete },
        { "cut in the 16-bit masks", Bmp(Small().Bits(16).Compression(3)).substr(0, 60), Incomplete },
        { "a width no file holds", BmpHeaders(Small().Width(INT32_MAX).Bits(32)) + "rows", Incomplete },
        { "a height no file holds", BmpHeaders(Small().Height(-INT32_MAX)) + "rows", Incomplete },
        { "RLE8 ended before the last row", BmpHeaders(rle8) + rle8Rows[0] + rle8Rows[1] + Bytes({ 0, 1 }),
            Incomplete },
        { "RLE8 whose data end before the last row", BmpHeaders(rle8) + rle8Rows[0] + rle8Rows[1], Incomplete },
        { "an RLE8 row ended early", BmpHeaders(rle8) + Bytes({ 6, 10, 0, 0 }) + rle8Rows[1] + rle8Rows[2],
            Incomplete },
        { "an RLE8 jump over pixels", BmpHeaders(rle8) + Bytes({ 0, 2, 1, 0, 6, 10, 0, 0 }) + rle8Rows[1] + rle8Rows[2],
            Incomplete },
        { "an RLE8 jump over pixels that the run past the next row does not reach",
            BmpHeaders(rle8) + Bytes({ 0, 2, 1, 0, 6, 10, 0, 0, 8, 20, 0, 0 }) + rle8Rows[2], Incomplete },
        { "an RLE8 run past the end of the bottom row, then the end of the bitmap",
            BmpHeaders(rle8) + Bytes({ 8, 10, 0, 1 }), Incomplete },
        { "an RLE8 run without its colour", BmpHeaders(rle8) + rle8Whole.substr(0, rle8Whole.size() - 3), Incomplete },
        { "an RLE8 literal run cut short", BmpHeaders(rle8) + rle8Rows[0] + rle8Rows[1].substr(0, 6), Incomplete },
        { "an RLE4 literal run cut short", BmpHeaders(rle4) + rle4Whole.substr(0, 7), Incomplete },
        { "an RLE4 run without its colour", BmpHeaders(rle4) + rle4Whole.substr(0, 1), Incomplete },
    };
}

} // namespace scrivala::test
