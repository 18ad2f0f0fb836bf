#include "platform/PictureBox.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

TEST(PictureBox, SetsAndReadsPixelsBeforeItIsShown)
{
    PictureBox box;
    box.setGeometry(0, 0, 20, 10);
    box.BackColor(0x000000);
    EXPECT_EQ(box.Point(19, 9), 0);
    box.PSet(19, 9, 0x00336699);
    box.PSet(0, 0, 0x00FFFFFF);
    EXPECT_EQ(box.Point(19, 9), 0x00336699);
    EXPECT_EQ(box.Point(0, 0), 0x00FFFFFF);
    EXPECT_EQ(box.Point(20, 0), -1);
    EXPECT_EQ(box.Point(0, -1), -1);
    box.PSet(25, 3, 0x00FFFFFF); // outside: ignored
}

TEST(PictureBox, GrowingKeepsThePictureAndFillsWithTheBackColour)
{
    PictureBox box;
    box.setGeometry(0, 0, 10, 10);
    box.BackColor(0x00112233);
    box.PSet(5, 5, 0x00ABCDEF);
    box.resize(30, 30);
    EXPECT_EQ(box.Point(5, 5), 0x00ABCDEF);
    EXPECT_EQ(box.Point(25, 25), 0x00112233);
}

} // namespace
} // namespace scrivala
