// Drives the pixel surface and the viewport with arbitrary box sizes, bitmaps
// and drawing calls. The bitmap is allocated to its exact size, so any write
// outside it is caught by AddressSanitizer; every conversion runs under
// UndefinedBehaviorSanitizer.

#include "mapview/clsFastPic.h"
#include "mapview/clsMapInfo.h"
#include "mapview/modHex2int.h"
#include "mapview/modIncrementalRounding.h"
#include "mapview/modTrig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Reads the fuzzer's bytes front to back as values of fixed size, so each drawing call and
// viewport setting below is drawn from the next bytes in turn.
class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool More() const { return pos_ < size_; }

    template <typename T>
    T Take()
    {
        // Starting from zero means a read cut short by the end of the input keeps its missing
        // bytes zero; a read after the end gives exactly zero.
        T value{};
        // With 3 bytes left, Take<double>() copies those 3 and moves to the end, so More() turns
        // false and the loop below stops.
        const std::size_t n = std::min(sizeof(T), size_ - pos_);
        std::memcpy(&value, data_ + pos_, n);
        pos_ += n;
        return value;
    }

    // The view points into the fuzzer's buffer, with no copy, and is shortened to whatever bytes
    // remain.
    std::string_view Text(std::size_t length)
    {
        const std::size_t n = std::min(length, size_ - pos_);
        std::string_view text(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return text;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace scrivala;
    Input in(data, size);

    // A bitmap of up to 700 x 500 pixels with any row length, under a box whose
    // measured size may be anything a float holds.
    const int32_t rows = in.Take<uint16_t>() % 500;
    // The row length is chosen apart from the row count, so the surface's own checks must keep
    // writes inside rows × rowBytes bytes.
    const int32_t rowBytes = in.Take<uint16_t>() % 2100;
    const bool topDown = (in.Take<uint8_t>() & 1) != 0;
    const float boxWidth = in.Take<float>();
    const float boxHeight = in.Take<float>();
    const std::size_t bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(rowBytes);
    // The () zero-fills the buffer. When rows or rowBytes is 0 the surface is handed a null
    // pointer.
    std::unique_ptr<uint8_t[]> bits(bytes > 0 ? new uint8_t[bytes]() : nullptr);

    clsFastPic pic;
    // The surface points into `bits`, which is declared earlier and so is destroyed after `pic`.
    pic.SetToPicBox({boxWidth, boxHeight, bits.get(), rows, rowBytes, topDown});
    clsMapInfo map;

    // Each step reads the opcode, four int16_t values and an int32_t even when the chosen call
    // uses fewer of them.
    for (int step = 0; step < 48 && in.More(); ++step) {
        const auto op = in.Take<uint8_t>();
        const auto a = in.Take<int16_t>();
        const auto b = in.Take<int16_t>();
        const auto c = in.Take<int16_t>();
        const auto d = in.Take<int16_t>();
        const auto color = in.Take<int32_t>();
        // Opcodes 15, 31 and so on fall to the default case.
        switch (op % 16) {
        case 0: pic.FPset(a, b, color); break;
        case 1: pic.FPsetBox(a, b, c, d, color); break;
        case 2: pic.FCircle(a, b, c, color); break;
        case 3: pic.FLine(a, b, c, d, color); break;
        case 4: pic.FDifLine(a, b, c, d, in.Take<int16_t>(), color); break;
        case 5: pic.FDegLine(a, b, in.Take<double>(), c, color); break;
        case 6: pic.FPsetRGB(a, b, static_cast<uint8_t>(c), static_cast<uint8_t>(d), static_cast<uint8_t>(color)); break;
        // The low and high 16 bits of `color` serve as the two gradient values.
        case 7: pic.ColorGrad(a, b, c, d, static_cast<int16_t>(color), static_cast<int16_t>(color >> 16)); break;
        case 8: static_cast<void>(pic.FPoint(a, b)); break;
        case 9: {
            const float width = in.Take<float>();
            const float height = in.Take<float>();
            // Each extra value is read in its own statement, so the order in which bytes are
            // consumed does not depend on the order in which arguments are evaluated.
            map.ZoomIn({width, height}, in.Take<float>());
            break;
        }
        case 10:
            map.XStart(in.Take<double>());
            map.Yend(in.Take<double>());
            break;
        case 11:
            map.Multiplyer(in.Take<double>());
            static_cast<void>(map.Zoom());
            break;
        case 12:
            static_cast<void>(map.MetresToViewX(in.Take<double>()));
            static_cast<void>(map.ViewToCellY(in.Take<double>()));
            break;
        case 13: {
            const double value = in.Take<double>();
            static_cast<void>(IncrementalRound(value, in.Take<double>()));
            break;
        }
        case 14: {
            const double x = in.Take<double>();
            const double y = in.Take<double>();
            static_cast<void>(ArcSin(x));
            static_cast<void>(Distance(x, y, a, b));
            break;
        }
        // `a` read as unsigned gives a text length from 0 to 599.
        default: static_cast<void>(Hex2Int(in.Text(static_cast<uint16_t>(a) % 600))); break;
        }
    }
    return 0;
}
