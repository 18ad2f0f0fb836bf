#include "platform/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace scrivala {
namespace {

TEST(Dialogs, NameFilterOffersBothCases)
{
    EXPECT_EQ(QtNameFilter("Maps(*.BMP)|*.BMP"), "Maps(*.BMP) (*.BMP *.bmp)");
    EXPECT_EQ(QtNameFilter("Scripts(*.txt)|*.txt"), "Scripts(*.txt) (*.txt *.TXT)");
    EXPECT_EQ(QtNameFilter("A|*.a;*.B|B|*.b"), "A (*.a *.A *.B *.b);;B (*.b *.B)");
}

TEST(Dialogs, ScriptedProviderAnswersAndRecords)
{
    test::ScriptedDialogs dialogs;
    dialogs.answers.push_back(vbYes);
    EXPECT_EQ(MsgBox("Sure?", vbYesNo + vbExclamation, "Reset Objects"), vbYes);
    EXPECT_EQ(MsgBox("Again?", vbYesNo, "Reset Objects"), vbNo);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].title, "Reset Objects");
    EXPECT_EQ(dialogs.boxes[0].style, vbYesNo + vbExclamation);

    dialogs.files.push_back("/tmp/a.bmp");
    dialogs.files.push_back(std::nullopt);
    EXPECT_EQ(ShowFileDialog({}), "/tmp/a.bmp");
    EXPECT_EQ(ShowFileDialog({}), std::nullopt);
}

} // namespace
} // namespace scrivala
