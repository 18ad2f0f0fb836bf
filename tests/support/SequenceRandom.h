#pragma once

#include "platform/RandomSource.h"

#include <cstddef>
#include <vector>

namespace scrivala::test {

// Draws the given values in turn, then repeats the last one; counts the draws
// and the reseeds.
class SequenceRandom final : public RandomSource {
public:
    explicit SequenceRandom(std::vector<float> values = { 0.0f })
        : values_(std::move(values))
    {
    }

    void Randomize() override { ++reseeds; }
    float Rnd() override
    {
        const float v = values_[draws < values_.size() ? draws : values_.size() - 1];
        ++draws;
        return v;
    }

    std::size_t draws = 0;
    int reseeds = 0;

private:
    std::vector<float> values_;
};

} // namespace scrivala::test
