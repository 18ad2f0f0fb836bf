/*
 * Static arithmetic with no state: ForWidth places the columns for a width, and ScrollMaximum
 * turns an entry count and a height into the scroll range.
 */
#include "propgrid/GridLayout.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace scrivala {

GridLayout GridLayout::ForWidth(int32_t width)
{
    GridLayout layout;
    layout.scrollLeft = width - kScrollWidth;
    // At width 2250 the column is min(855, 2010) = 855, the value starts at 825 and is 1170 wide,
    // the scroll bar is at 1995 and the button at 1710.
    layout.nameColumn = std::min((width - 540) / 2.0, static_cast<double>(kMaxNameColumn));
    layout.nameWidth = static_cast<int32_t>(RoundHalfEven(layout.nameColumn));
    layout.valueLeft = layout.nameWidth - 30;
    layout.valueWidth = width - layout.valueLeft - kScrollWidth;
    layout.buttonLeft = layout.scrollLeft - kRowPitch;
    return layout;
}

int32_t GridLayout::BoundedWidth(int32_t width)
{
    return std::max(width, kMinWidth);
}

int32_t GridLayout::BoundedHeight(int32_t height)
{
    return std::clamp(height, kMinHeight, kMaxHeight);
}

int32_t GridLayout::ScrollMaximum(int32_t entries, int32_t height)
{
    // With 40 entries and a height of 8550, 8550/19/15 is 30, so the maximum is 10.
    const double x = RoundHalfEven(entries - height / 19.0 / 15.0);
    return x >= 1 ? static_cast<int32_t>(x) : 0;
}

} // namespace scrivala
