#include "platform/BitmapFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The most pixels the reader decodes: it refuses a picture that would take more
// than 128 MB at 32 bits a pixel, its allocation limit.
constexpr std::int64_t kMostReaderPixels = std::int64_t { 128 } * 1024 * 1024 / 4;

// Which bytes of the reader's picture memory a run-length stream writes. The
// reader decodes RLE8 and RLE4 alike into a byte a pixel, each row padded to a
// whole 32-bit word, the file's bottom row last in memory.
class RunCover {
public:
    RunCover(std::int64_t width, std::int64_t height)
        : width_(width)
        , height_(height)
        , stride_((width + 3) / 4 * 4)
        , written_(static_cast<std::size_t>((stride_ * height + 63) / 64))
    {
    }

    std::int64_t Stride() const { return stride_; }

    // Bytes written from the file.
    void Mark(std::int64_t from, std::int64_t count)
    {
        forWords(from, count, [](std::uint64_t& word, std::uint64_t mask) { word |= mask; });
    }

    // Bytes written from no byte of the file: as good as never written.
    void Unmark(std::int64_t from, std::int64_t count)
    {
        forWords(from, count, [](std::uint64_t& word, std::uint64_t mask) { word &= ~mask; });
    }

    // Whether every pixel is written; the bytes that pad a row are no pixels.
    bool EveryPixel()
    {
        bool every = true;
        for (std::int64_t row = 0; row < height_ && every; ++row)
            forWords(row * stride_, width_,
                [&](std::uint64_t& word, std::uint64_t mask) { every = every && (word & mask) == mask; });
        return every;
    }

private:
    // Calls `f` with each word of the bytes from `from` on and the mask of those
    // among its bits.
    template <typename F> void forWords(std::int64_t from, std::int64_t count, F f)
    {
        for (std::int64_t at = from; at < from + count;) {
            const std::int64_t bit = at % 64;
            const std::int64_t take = std::min<std::int64_t>(64 - bit, from + count - at);
            f(written_[static_cast<std::size_t>(at / 64)],
                take == 64 ? ~std::uint64_t { 0 } : ((std::uint64_t { 1 } << take) - 1) << bit);
            at += take;
        }
    }

    std::int64_t width_;
    std::int64_t height_;
    std::int64_t stride_;
    std::vector<std::uint64_t> written_;
};

// Follows the runs of an RLE8 or RLE4 stream step by step as the reader does,
// from the bottom row up, and notes every byte of its picture it writes. The
// reader keeps no count of what it wrote: an end of line or of the bitmap before
// a row is full, a jump, or an end of the data before the last row leaves
// pixels unwritten, unless a later run paints them. Its only bound on a run is
// the end of the bottom row: a run past the end of that row is cut there, and a
// literal run cut so reads the rest of its bytes as codes; a run past the end of
// any other row goes on into the row's padding and then the row below it, as
// encoders write who pad every row to four pixels. A run whose colour or literal
// bytes are missing paints pixels from a variable the file never set: they count
// as unwritten.
BitmapCheck walkRuns(std::string_view data, std::int64_t width, std::int64_t height, bool nibbles)
{
    if (width * height > kMostReaderPixels)
        return BitmapCheck::Unsupported;
    // No two bytes of runs paint more than 255 pixels.
    if (width * height > static_cast<std::int64_t>(data.size()) * 128)
        return BitmapCheck::Incomplete;
    RunCover cover(width, height);
    const std::int64_t bottomRowEnd = (height - 1) * cover.Stride() + width;
    std::size_t at = 0;
    const auto next = [&](std::int64_t& value) {
        if (at >= data.size())
            return false;
        value = static_cast<unsigned char>(data[at++]);
        return true;
    };
    std::int64_t x = 0;
    std::int64_t y = 0;
    // Paints up to `count` pixels from where the reader stands, the first
    // `fromFile` of them from bytes of the file; how many it painted.
    const auto paint = [&](std::int64_t count, std::int64_t fromFile) {
        const std::int64_t from = (height - 1 - y) * cover.Stride() + x;
        count = std::min(count, bottomRowEnd - from);
        fromFile = std::min(fromFile, count);
        cover.Mark(from, fromFile);
        cover.Unmark(from + fromFile, count - fromFile);
        x += count;
        return count;
    };
    while (y < height) {
        std::int64_t count = 0;
        if (!next(count))
            break;
        if (count != 0) {
            std::int64_t colour = 0;
            paint(count, next(colour) ? count : 0);
            continue;
        }
        std::int64_t code = 0;
        if (!next(code) || code == 1)
            break;
        if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 2) {
            std::int64_t right = 0;
            std::int64_t up = 0;
            // A jump cut short moves by bytes that never came; nothing follows it
            // to be painted.
            if (!next(right) || !next(up))
                break;
            x = std::min(x + right, width - 1);
            y = std::min(y + up, height - 1);
        } else {
            const auto left = static_cast<std::int64_t>(data.size() - at);
            const std::int64_t painted = paint(code, nibbles ? 2 * left : left);
            const std::int64_t bytes = nibbles ? (painted + 1) / 2 : painted;
            // An RLE8 literal run cut short fails the whole read.
            if (bytes > left && !nibbles)
                return BitmapCheck::Incomplete;
            // Each literal run the reader takes fills a whole number of 16-bit words.
            at = static_cast<std::size_t>(std::min(left, bytes + bytes % 2)) + at;
        }
    }
    return cover.EveryPixel() ? BitmapCheck::Whole : BitmapCheck::Incomplete;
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
