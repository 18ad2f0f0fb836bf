/*
 * Checks GridLayout's arithmetic in twips, with no widget involved. ForWidth derives column
 * positions from a control width, BoundedWidth and BoundedHeight clamp a size, and ScrollMaximum
 * derives the scroll bar's top position from an entry count and a height. The PlovikProperties
 * tests check the same figures again on a live grid, in pixels.
 */
#include "propgrid/GridLayout.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

TEST(GridLayout, ColumnsForAWidth)
{
    const GridLayout layout = GridLayout::ForWidth(3135);
    // From 3135: scrollLeft is 3135 - 255 = 2880, nameColumn is (3135 - 540) / 2 = 1297.5,
    // valueLeft 1268 lies 30 before the name column's end, valueWidth is 2880 - 1268 = 1612, and
    // buttonLeft is 3135 - 540 = 2595.
    EXPECT_EQ(layout.scrollLeft, 2880);
    EXPECT_DOUBLE_EQ(layout.nameColumn, 1297.5);
    EXPECT_EQ(layout.nameWidth, 1298);
    EXPECT_EQ(layout.valueLeft, 1268);
    EXPECT_EQ(layout.valueWidth, 1612);
    EXPECT_EQ(layout.buttonLeft, 2595);
}

TEST(GridLayout, NameColumnStopsAt2010AndHalvesRoundToEven)
{
    const GridLayout wide = GridLayout::ForWidth(9000);
    EXPECT_DOUBLE_EQ(wide.nameColumn, 2010);
    EXPECT_EQ(wide.valueLeft, 1980);
    EXPECT_EQ(wide.valueWidth, 9000 - 1980 - 255);

    // (3133 - 540) / 2 = 1296.5 goes down to the even 1296.
    EXPECT_EQ(GridLayout::ForWidth(3133).nameWidth, 1296);
    // Far beyond what 16-bit twips held, the layout still adds up.
    const GridLayout huge = GridLayout::ForWidth(40000);
    EXPECT_EQ(huge.scrollLeft, 39745);
    EXPECT_EQ(huge.valueLeft + huge.valueWidth, huge.scrollLeft);
}

TEST(GridLayout, SizeBounds)
{
    const struct {
        int32_t given;
        int32_t width;
        int32_t height;
    } cases[] = {{2000, 2250, 2000}, {900, 2250, 900}, {9000, 9000, 8550}, {500, 2250, 855}, {8550, 8550, 8550}};
    for (const auto& c : cases) {
        EXPECT_EQ(GridLayout::BoundedWidth(c.given), c.width) << c.given;
        EXPECT_EQ(GridLayout::BoundedHeight(c.given), c.height) << c.given;
    }
}

TEST(GridLayout, ScrollMaximum)
{
    const struct {
        int32_t entries;
        int32_t height;
        int32_t maximum;
    } cases[] = {
        {27, 6285, 5},  // 27 - 22.05 = 4.95
        {27, 855, 24},  // three rows
        {27, 8550, 0},  // all fit
        {0, 855, 0},    // empty table
        {4, 855, 1},    // 4 - 3
        {31, 8265, 2},  // 31 - 29 = 2
        {30, 8407, 1},  // 30 - 29.498 = 0.502
        {30, 8408, 0},  // 30 - 29.502 = 0.498
        {51, 855, 48},
    };
    // The expected maximum is entries minus height / 285, rounded to the nearest whole number and
    // never below zero.
    for (const auto& c : cases)
        EXPECT_EQ(GridLayout::ScrollMaximum(c.entries, c.height), c.maximum) << c.entries << " " << c.height;
}

} // namespace
} // namespace scrivala
