#include "platform/BitmapFile.h"

#include <cstdint>

namespace scrivala {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
// The information headers the reader knows: OS/2 1.x, Windows 3, OS/2 2.x,
// Windows 4 and 5. It reads any other size as the first one, and so the wrong way.
constexpr std::uint64_t kCoreHeader = 12;
constexpr std::uint64_t kInfoHeader = 40;
constexpr std::uint64_t kOs2Header = 64;
constexpr std::uint64_t kV4Header = 108;
constexpr std::uint64_t kV5Header = 124;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
// The red, green and blue masks that follow a header too small to hold them.
constexpr std::uint64_t kMaskBytes = 12;

std::uint32_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]))
        | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t u32(std::string_view b, std::size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

std::int64_t s16(std::string_view b, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(b, at)));
}

std::int64_t s32(std::string_view b, std::size_t at)
{
    return static_cast<std::int32_t>(u32(b, at));
}

bool compressionFits(std::uint32_t compression, std::uint32_t bits)
{
    switch (compression) {
    case kRgb:
        return true;
    case kRle8:
        return bits == 8;
    case kRle4:
        return bits == 4;
    case kBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// Follows the runs of an RLE8 or RLE4 stream as the reader does, from the bottom
// row up. The reader keeps no count of what it wrote: an end of line or of the
// bitmap before a row is full, a jump, or an end of the data before the last
// row leaves pixels unwritten, and a run whose colour or literal bytes are
// missing paints pixels from a variable it never set. A run past the end of its
// row the reader cuts short, and then reads the rest of a literal run as codes;
// no encoder writes one.
BitmapCheck walkRuns(std::string_view data, std::int64_t width, std::int64_t height, bool nibbles)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(data[at]); };
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t row = 0;
    const auto endOfBitmap = [&] {
        return row == height - 1 && x == width ? BitmapCheck::Whole : BitmapCheck::Incomplete;
    };
    while (row < height) {
        if (at >= data.size())
            return endOfBitmap();
        const std::int64_t count = byte(at++);
        if (count != 0) {
            if (at >= data.size())
                return BitmapCheck::Incomplete;
            ++at;
            if (count > width - x)
                return BitmapCheck::Unsupported;
            x += count;
            continue;
        }
        if (at >= data.size())
            return endOfBitmap();
        const std::int64_t code = byte(at++);
        if (code == 0) {
            if (x != width)
                return BitmapCheck::Incomplete;
            x = 0;
            ++row;
        } else if (code == 1) {
            return endOfBitmap();
        } else if (code == 2) {
            if (data.size() - at < 2)
                return BitmapCheck::Incomplete;
            // Only a jump of nothing passes no pixel by.
            if (byte(at) != 0 || byte(at + 1) != 0)
                return BitmapCheck::Incomplete;
            at += 2;
        } else {
            const auto bytes = static_cast<std::size_t>(nibbles ? (code + 1) / 2 : code);
            if (data.size() - at < bytes)
                return BitmapCheck::Incomplete;
            if (code > width - x)
                return BitmapCheck::Unsupported;
            x += code;
            // Each literal run fills a whole number of 16-bit words.
            at += bytes + bytes % 2;
        }
    }
    return BitmapCheck::Whole;
}

} // namespace

BitmapCheck CheckBitmapBytes(std::string_view bytes)
{
    const std::uint64_t size = bytes.size();
    if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return BitmapCheck::Unsupported;
    if (size < kFileHeaderSize + 4)
        return BitmapCheck::Incomplete;
    const std::uint64_t headerSize = u32(bytes, 14);
    if (headerSize != kCoreHeader && headerSize != kInfoHeader && headerSize != kOs2Header && headerSize != kV4Header
        && headerSize != kV5Header)
        return BitmapCheck::Unsupported;
    if (size < kFileHeaderSize + headerSize)
        return BitmapCheck::Incomplete;

    const bool core = headerSize == kCoreHeader;
    const std::int64_t width = core ? s16(bytes, 18) : s32(bytes, 18);
    const std::int64_t height = core ? s16(bytes, 20) : s32(bytes, 22);
    const std::uint32_t planes = u16(bytes, core ? 22 : 26);
    const std::uint32_t bits = u16(bytes, core ? 24 : 28);
    const std::uint32_t compression = core ? kRgb : u32(bytes, 30);
    const std::uint64_t coloursUsed = core ? 0 : u32(bytes, 46);

    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        || !compressionFits(compression, bits))
        return BitmapCheck::Unsupported;
    // The reader flips a negative height into a top-down picture; the lowest
    // 32-bit value has no positive counterpart.
    if (width < 1 || height == 0 || height == INT32_MIN)
        return BitmapCheck::Unsupported;

    std::uint64_t headersEnd = kFileHeaderSize + headerSize;
    if (compression == kBitFields && headerSize < kV4Header)
        headersEnd += kMaskBytes;
    if (bits <= 8) {
        const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : std::uint64_t { 1 } << bits;
        if (colours > 256)
            return BitmapCheck::Unsupported;
        headersEnd += colours * (core ? 3 : 4);
    }
    if (size < headersEnd)
        return BitmapCheck::Incomplete;

    // The reader moves forward to the pixels, never back: rows declared to begin
    // inside the headers would be read from right behind them.
    const std::uint64_t pixels = u32(bytes, 10);
    if (pixels < headersEnd)
        return BitmapCheck::Unsupported;
    if (pixels > size)
        return BitmapCheck::Incomplete;

    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (compression == kRle8 || compression == kRle4)
        return walkRuns(bytes.substr(pixels), width, static_cast<std::int64_t>(rows), compression == kRle4);
    // Rows are padded to whole 32-bit words.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    return rows <= (size - pixels) / stride ? BitmapCheck::Whole : BitmapCheck::Incomplete;
}

} // namespace scrivala
