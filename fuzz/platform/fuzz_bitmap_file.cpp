// The bytes of a file chosen as a map, checked before Qt's BMP reader sees them:
// the check reads nothing outside them, and what it takes for whole the reader
// decodes without leaving a pixel unwritten. Qt reads into a picture it is handed
// when that has the file's size and format, so two pictures filled differently
// beforehand must come out alike.

#include "platform/BitmapFile.h"
#include "tests/support/DecodedBmp.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace scrivala;

namespace {

// Enough for every picture a short input can make, small enough to fill twice.
constexpr std::int64_t kMostPixels = 1 << 22;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (CheckBitmapBytes(bytes) != BitmapCheck::Whole)
        return 0;
    const std::optional<QImage> overBlack = test::DecodedOver(bytes, 0, kMostPixels);
    const std::optional<QImage> overWhite = test::DecodedOver(bytes, ~0u, kMostPixels);
    if (overBlack && overWhite && !test::SamePixels(*overBlack, *overWhite))
        std::abort();
    return 0;
}
