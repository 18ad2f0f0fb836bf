// Any roughness and any noise must give a picture of levels 0 to 255 or a
// refusal, never undefined arithmetic; so must any heights under the grey
// conversion, which can see a grid that a nested generation changed.

#include "platform/RandomSource.h"
#include "terraingen/GreyLevels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class BytesRandom final : public scrivala::RandomSource {
public:
    BytesRandom(const uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }
    void Randomize() override { }
    float Rnd() override
    {
        if (size_ < 3)
            return 0.0f;
        uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            v = v << 8 | data_[at_];
            at_ = (at_ + 1) % size_;
        }
        return static_cast<float>(v) * 0x1p-24f;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const uint8_t mode = data[0];
    double value = 0.0;
    std::memcpy(&value, data + 1, sizeof value);
    data += 9;
    size -= 9;

    scrivala::HeightGrid grid;
    if (mode & 2) {
        // Raw heights, cycled over the window the conversion reads.
        const std::size_t count = size / sizeof(double);
        std::size_t i = 0;
        for (int x = 48; x <= 209 && count > 0; ++x)
            for (int y = 48; y <= 209; ++y, i = (i + 1) % count) {
                double h = 0.0;
                std::memcpy(&h, data + i * sizeof(double), sizeof h);
                grid.Height(x, y, h);
            }
    } else {
        BytesRandom rnd(data, size);
        if (!grid.Generate(value, rnd))
            return 0;
    }
    scrivala::PixelMap pixels;
    scrivala::GreyLevels(grid, pixels, (mode & 1) != 0).Convert();
    return 0;
}
