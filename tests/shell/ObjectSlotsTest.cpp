/*
 * Checks the global object slots and editor state: reading a slot through gObjects(i) fills it
 * with a default VelkObject and later calls return that same object, indices 0 to 500 are
 * accepted, and ResetEditorState after each fixture test leaves every slot empty again.
 */
#include "shell/EditorState.h"

#include "scene/VelkObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace scrivala {
namespace {

class Slots : public ::testing::Test {
protected:
    // Without this reset, slots filled here would still be held in later tests, and StartsEmpty
    // would fail.
    void TearDown() override { ResetEditorState(); }
};

TEST_F(Slots, ASlotFirstTouchedHoldsAnObjectWithItsDefaults)
{
    EXPECT_FALSE(gObjects.Holds(7));
    const VelkObject fresh;

    // Calling gObjects(7) fills the slot; slot 8 stays empty.
    const VelkObject& object = gObjects(7);

    EXPECT_TRUE(gObjects.Holds(7));
    EXPECT_FALSE(gObjects.Holds(8));
    for (int16_t j = 0; j < VelkObject::kListCount; ++j)
        EXPECT_EQ(object.List(j), fresh.List(j)) << "slot " << j;
}

TEST_F(Slots, AnObjectIsKeptWithWhatWasSetOnIt)
{
    VelkObject& first = gObjects(3);
    first.PosX(12.5);
    first.TypeNum(31);

    EXPECT_EQ(&gObjects(3), &first);
    EXPECT_EQ(gObjects(3).PosX(), 12.5);
    EXPECT_EQ(gObjects(3).TypeNum(), 31);
}

TEST_F(Slots, HoldSlotsZeroToFiveHundred)
{
    EXPECT_NO_THROW(gObjects(0));
    EXPECT_NO_THROW(gObjects(500));
    // Out-of-range indices throw from the call, while Holds just answers false.
    EXPECT_THROW(gObjects(-1), std::out_of_range);
    EXPECT_THROW(gObjects(501), std::out_of_range);
    EXPECT_FALSE(gObjects.Holds(-1));
    EXPECT_FALSE(gObjects.Holds(501));
}

// This test has no fixture, so it depends on every other test leaving the globals reset.
TEST(EditorState, StartsEmpty)
{
    EXPECT_EQ(gObjCount, 0);
    EXPECT_EQ(gPlaceType, 0);
    EXPECT_EQ(gSelectedObject, 0);
    EXPECT_EQ(gZoomStep, 0);
    EXPECT_EQ(gAppPath, "");
    EXPECT_EQ(gVersionText, "");
    for (int16_t i = 0; i <= ObjectSlots::kLastSlot; ++i)
        ASSERT_FALSE(gObjects.Holds(i)) << i;
}

} // namespace
} // namespace scrivala
