/*
 * Builds, reads and writes the grey height-map bitmap. GreyBmpHeader makes the 1078-byte template,
 * and LoadBmpTemplate copies it from disk into a caller's buffer. GreyBmpBytes appends the pixel
 * rows after that header, and SaveGreyBmp writes the result.
 */
#include "terraingen/modSaveGreyBMP.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <string_view>

namespace scrivala {

namespace {

// Low byte first, the byte order of bitmap header fields.
void put16(BmpHeader& h, std::size_t at, uint16_t v)
{
    h[at] = static_cast<uint8_t>(v & 0xFF);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(BmpHeader& h, std::size_t at, uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        h[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

} // namespace

BmpHeader GreyBmpHeader()
{
    BmpHeader h {};
    h[0] = 0x42;
    h[1] = 0x4D;
    // Fields by offset: file size at 2, pixel-data offset at 10, and a 40-byte information header
    // with width, a positive height (rows bottom-up), one plane and 8 bits per pixel.
    put32(h, 2, static_cast<uint32_t>(GreyBmpFileSize));
    put32(h, 10, static_cast<uint32_t>(BmpHeaderSize));
    put32(h, 14, 40);
    put32(h, 18, PixelMap::Size);
    put32(h, 22, PixelMap::Size);
    put16(h, 26, 1);
    put16(h, 28, 8);
    put32(h, 34, static_cast<uint32_t>(BmpRowSize * PixelMap::Size));
    put32(h, 46, 256);
    // Each colour-table entry is blue, green, red and a fourth byte left 0.
    for (std::size_t i = 0; i < 256; ++i) {
        const auto grey = static_cast<uint8_t>(i);
        h[54 + 4 * i] = grey;
        h[54 + 4 * i + 1] = grey;
        h[54 + 4 * i + 2] = grey;
    }
    return h;
}

std::string LoadBmpTemplate(const std::string& path, BmpHeader& gBmpData)
{
    std::string read;
    if (const int error = ReadRegularFileStart(path, BmpHeaderSize, read))
        return FileErrorText(error);
    // A short read is refused before anything is copied, so gBmpData keeps its old bytes.
    if (read.size() != BmpHeaderSize)
        return "The template holds " + std::to_string(read.size()) + " bytes instead of "
            + std::to_string(BmpHeaderSize) + ".";
    std::copy(read.begin(), read.end(), gBmpData.begin());
    return "1";
}

std::vector<uint8_t> GreyBmpBytes(const BmpHeader& gBmpData, const PixelMap& gPixelMap)
{
    std::vector<uint8_t> bytes(gBmpData.begin(), gBmpData.end());
    bytes.reserve(GreyBmpFileSize);
    for (int y = PixelMap::Size - 1; y >= 0; --y) {
        for (int x = 0; x < PixelMap::Size; ++x)
            bytes.push_back(gPixelMap.Pixel(x, y));
        // 161 pixels plus 3 zero bytes make 164, the next multiple of four, which bitmap rows must
        // be.
        bytes.insert(bytes.end(), BmpRowSize - PixelMap::Size, uint8_t { 0 });
    }
    return bytes;
}

std::string SaveGreyBmp(const std::string& path, const BmpHeader& gBmpData, const PixelMap& gPixelMap)
{
    const std::vector<uint8_t> bytes = GreyBmpBytes(gBmpData, gPixelMap);
    const int error =
        WriteRegularFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return error == 0 ? "1" : FileErrorText(error);
}

} // namespace scrivala
