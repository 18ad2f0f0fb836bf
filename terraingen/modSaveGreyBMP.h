#pragma once

// The height-map bitmap: 161 x 161 pixels of 8 bits behind a 256-grey colour
// table. The header comes from a template file and is written unchanged in front
// of the pixel rows, bottom row first, each padded to 164 bytes.

#include "terraingen/PixelMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scrivala {

inline constexpr std::size_t BmpHeaderSize = 1078;
inline constexpr std::size_t BmpRowSize = 164;
inline constexpr std::size_t GreyBmpFileSize = BmpHeaderSize + BmpRowSize * PixelMap::Size; // 27482
inline constexpr const char* BmpTemplateName = "mapbmp.tpl";

using BmpHeader = std::array<uint8_t, BmpHeaderSize>;

// What the template holds: file and information headers of a 161 x 161,
// 8-bit, bottom-up bitmap and the colour table in which entry i is grey (i, i, i).
BmpHeader GreyBmpHeader();

// Reads the first 1078 bytes of the template at path into gBmpData. Returns "1",
// or the reason it could not (gBmpData is then unchanged).
std::string LoadBmpTemplate(const std::string& path, BmpHeader& gBmpData);

// The 27482 bytes of the file.
std::vector<uint8_t> GreyBmpBytes(const BmpHeader& gBmpData, const PixelMap& gPixelMap);

// Writes the file at path (WriteRegularFile: atomically where it can, in place
// where a rename would change the file's owner, group or links). Returns "1", or
// the reason it could not; a failed save leaves whatever file was at path as it was.
std::string SaveGreyBmp(const std::string& path, const BmpHeader& gBmpData, const PixelMap& gPixelMap);

} // namespace scrivala
