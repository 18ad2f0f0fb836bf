#pragma once

#include <cstdint>

namespace scrivala {

// What the map model needs to know of a picture box: its inner size and the
// pixel memory of the picture it shows. The memory belongs to the window; the
// viewport reads only the size, the pixel surface writes into the memory.
//
// The pixels are 24-bit, three bytes each in the order blue, green, red (the
// layout of a device-independent bitmap, and of a QImage in Format_BGR888), and
// every row starts bmWidthBytes after the one before it. A bitmap file stores
// its bottom line first; a QImage stores its top line first and is handed over
// with TopDown set, so that the surface draws into it in place and the window
// paints it unchanged. The memory must stay where it is while bound: bind again
// after the picture is replaced or resized, or after a QImage was detached from
// a copy that shared it.
struct PicBox {
    float ScaleWidth = 0;  // inner width in pixels
    float ScaleHeight = 0; // inner height in pixels
    uint8_t* bmBits = nullptr; // lowest address of the pixel memory
    int32_t bmHeight = 0;      // rows of pixel memory
    int32_t bmWidthBytes = 0;  // bytes from one row to the next
    bool TopDown = false;      // rows run from the top line down, as in a QImage
};

} // namespace scrivala
