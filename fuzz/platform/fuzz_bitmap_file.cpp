// The bytes of a file chosen as a map, checked before Qt's BMP reader sees them:
// the check reads nothing outside them, and what it takes for whole the reader
// decodes without leaving a pixel unwritten. Qt reads into a picture it is handed
// when that has the file's size and format, so two pictures filled differently
// beforehand must come out alike.
//
// For run-length pictures the check follows the reader run by run, so the other
// way holds too: what it refuses as incomplete, the reader leaves pixels of
// unwritten, or refuses itself. Two refusals of the check stand apart: a run
// whose colour or literal bytes the data end in, which the reader paints from
// a variable the file never set (the same for both pictures), and pixels said to
// begin past the end of the data, where the reader reads on from its headers
// instead. Supplying the missing bytes tells the first; the header tells the
// second.

#include "platform/BitmapFile.h"
#include "tests/support/DecodedBmp.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace scrivala;

namespace {

// Enough for every picture a short input can make, small enough to fill twice.
constexpr std::int64_t kMostPixels = 1 << 22;

std::uint32_t U32(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// Run-length coded behind a whole information header, with its pixels inside
// the data.
bool RunsWithinTheData(std::string_view bytes)
{
    if (bytes.size() < 54 || U32(bytes, 14) < 40)
        return false;
    const std::uint32_t compression = U32(bytes, 30);
    return (compression == 1 || compression == 2) && U32(bytes, 10) <= bytes.size();
}

// Every byte a run could miss: the longest literal run and its padding.
const std::string kMissingBytes(256, '\0');

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const BitmapCheck check = CheckBitmapBytes(bytes);
    if (check == BitmapCheck::Unsupported)
        return 0;
    if (check == BitmapCheck::Incomplete
        && (!RunsWithinTheData(bytes) || CheckBitmapBytes(std::string(bytes) + kMissingBytes) == BitmapCheck::Whole))
        return 0;
    const std::optional<QImage> overBlack = test::DecodedOver(bytes, 0, kMostPixels);
    const std::optional<QImage> overWhite = test::DecodedOver(bytes, ~0u, kMostPixels);
    if (!overBlack || !overWhite)
        return 0;
    const bool everyPixel = !overBlack->isNull() && test::SamePixels(*overBlack, *overWhite);
    if (check == BitmapCheck::Whole && !overBlack->isNull() && !everyPixel)
        std::abort();
    if (check == BitmapCheck::Incomplete && everyPixel)
        std::abort();
    return 0;
}
