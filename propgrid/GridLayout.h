#pragma once

// The arithmetic of the grid's layout, in twips: the bounds of the control's
// size, where the columns, buttons and scroll bar go for a width, and the scroll
// range for a number of entries and a height. 30 rows at a pitch of 285 twips,
// boxes 315 twips high so that neighbouring rows share their border.

#include <cstdint>

namespace scrivala {

struct GridLayout {
    static constexpr int32_t kTwipsPerPixel = 15;
    static constexpr int32_t kRowPitch = 285;
    static constexpr int32_t kBoxHeight = 315;
    static constexpr int32_t kScrollWidth = 255;
    static constexpr int32_t kMinWidth = 2250;
    static constexpr int32_t kMinHeight = 3 * kRowPitch;
    static constexpr int32_t kMaxHeight = 30 * kRowPitch;
    static constexpr int32_t kMaxNameColumn = 2010;

    double nameColumn = 0; // the frame's width; it may fall on a half twip
    int32_t nameWidth = 0;
    int32_t valueLeft = 0;
    int32_t valueWidth = 0;
    int32_t buttonLeft = 0;
    int32_t scrollLeft = 0;

    // The columns for a control `width` twips wide (at least kMinWidth).
    static GridLayout ForWidth(int32_t width);

    static int32_t BoundedWidth(int32_t width);
    static int32_t BoundedHeight(int32_t height);

    // The scroll bar's maximum for `entries` named entries in a control `height`
    // twips high: entries less the rows that fit, halves to even, never below 0
    // (nor at a fraction that rounds to 0).
    static int32_t ScrollMaximum(int32_t entries, int32_t height);
};

} // namespace scrivala
