/*
 * Checks the dialog layer in several ways: how filter text becomes Qt's name filters, and how a
 * scripted provider stands in for message boxes and file dialogs. It also checks that a file name
 * chosen in a dialog comes back as the bytes of the file the dialog showed, both from the scripted
 * provider and from Qt's own open dialog driven by a timer.
 */
#include "platform/Dialogs.h"
#include "platform/QtFileName.h"
#include "tests/support/ByteOrderMarks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace scrivala {
namespace {

TEST(Dialogs, NameFilterOffersBothCases)
{
    EXPECT_EQ(QtNameFilter("Maps(*.BMP)|*.BMP"), "Maps(*.BMP) (*.BMP *.bmp)");
    EXPECT_EQ(QtNameFilter("Scripts(*.txt)|*.txt"), "Scripts(*.txt) (*.txt *.TXT)");
    // Filters are description|patterns pairs joined by ';;', with patterns split at ';' and each
    // followed by its other-case twin: "*.a;*.B" gives "*.a *.A *.B *.b".
    EXPECT_EQ(QtNameFilter("A|*.a;*.B|B|*.b"), "A (*.a *.A *.B *.b);;B (*.b *.B)");
}

TEST(Dialogs, ScriptedProviderAnswersAndRecords)
{
    test::ScriptedDialogs dialogs;
    dialogs.answers.push_back(vbYes);
    EXPECT_EQ(MsgBox("Sure?", vbYesNo + vbExclamation, "Reset Objects"), vbYes);
    // Once its answers are used up, the scripted provider replies vbNo.
    EXPECT_EQ(MsgBox("Again?", vbYesNo, "Reset Objects"), vbNo);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].title, "Reset Objects");
    EXPECT_EQ(dialogs.boxes[0].style, vbYesNo + vbExclamation);

    dialogs.files.push_back("/tmp/a.bmp");
    // A nullopt answer stands for a cancelled dialog.
    dialogs.files.push_back(std::nullopt);
    EXPECT_EQ(ShowFileDialog({}), "/tmp/a.bmp");
    EXPECT_EQ(ShowFileDialog({}), std::nullopt);
}

// Beside each file, one whose name the 8-bit text pair would give for the
// dialog's answer: the chosen name must reach the first.
TEST(Dialogs, TheFileChosenIsTheFileTheDialogShowed)
{
    const test::TempFolder folder;
    const QString dir = FileNameToQt(folder.Path().string());
    const struct {
        const char16_t* shown;
        std::string onDisk;
        std::string otherFile;
    } cases[] = {
        { u"/b\uF7E9se.txt", "b\xEF\x9F\xA9se.txt", "b\xE9se.txt" },
        { u"/\uF7FF\uF7FE.txt", "\xEF\x9F\xBF\xEF\x9F\xBE.txt", "\xFF\xFE.txt" },
        { u"/\uFEFFbom.txt", test::kBom + "bom.txt", "bom.txt" },
    };
    test::ScriptedDialogs dialogs;
    // Each case writes both files, then scripts the dialog to answer with the shown name under the
    // folder's Qt path.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.onDisk));
        folder.Write(c.onDisk, "chosen");
        folder.Write(c.otherFile, "another file");
        dialogs.files.push_back(dir + QStringView(c.shown).toString());
        const std::optional<std::string> chosen = ShowFileDialog({});
        ASSERT_TRUE(chosen);
        EXPECT_EQ(*chosen, folder.File(c.onDisk));
        EXPECT_EQ(test::TempFolder::Read(*chosen), "chosen");
    }
}

// Qt's own open dialog, answered by a timer: it starts in the folder named by
// the request's bytes, and the file chosen in it comes back as its bytes.
TEST(Dialogs, QtsFileDialogStartsInTheFolderAndNamesTheFileChosen)
{
    const test::TempFolder root;
    const std::filesystem::path folder = root.Path() / "maps\xEF\x9F\xA9";
    std::filesystem::create_directory(folder);
    const std::string file = (folder / "b\xEF\x9F\xA9se.BMP").string();
    root.Write("maps\xEF\x9F\xA9/b\xEF\x9F\xA9se.BMP", "picture");
    root.Write("maps\xEF\x9F\xA9/b\xE9se.BMP", "another file");

    QString shownFolder;
    // A zero timer fires once the dialog's modal loop runs. A failed ASSERT inside it returns only
    // from the lambda, so shownFolder then stays empty.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        dialog->selectFile(QStringLiteral("b\uF7E9se.BMP"));
        // accept is public on QDialog, and the virtual call still runs the file dialog's own
        // accept.
        static_cast<QDialog*>(dialog)->accept();
    });
    FileDialogRequest request;
    request.filter = "Maps(*.BMP)|*.BMP";
    // The trailing slash on the start folder must not show in the folder the dialog reports.
    request.initDir = folder.string() + "/";
    const std::optional<std::string> chosen = ShowFileDialog(request);

    EXPECT_EQ(shownFolder, FileNameToQt(folder.string()));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, file);
}

} // namespace
} // namespace scrivala
