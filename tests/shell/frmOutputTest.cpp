/*
 * Tests the Output window: its design layout and resize rules, the comma button, Copy All, and the
 * Text8Edit box. Text sets and returns the content as a std::string, and every test expects it
 * back byte for byte, through the box, the clipboard, drags and pastes. Only CR LF ends a line in
 * the box; a lone CR or LF stays inside its line. Tests get the window from Forms::Output and show
 * it first where layout, keys or screenshots need it visible.
 */
#include "shell/frmOutput.h"

#include "shell/Text8Edit.h"

#include "tests/support/EditorFixture.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

namespace scrivala {
namespace {

using OutputWindow = test::EditorFixture;

TEST_F(OutputWindow, HasItsDesignLayout)
{
    frmOutput& output = Forms::Output();
    output.Show();

    EXPECT_EQ(output.windowTitle(), "Output!!!");
    EXPECT_EQ(output.size(), QSize(627, 464));
    EXPECT_EQ(output.Command1->text(), "Copy All to Clip Board");
    EXPECT_EQ(output.Command1->geometry(), QRect(8, 8, 113, 17));
    EXPECT_EQ(output.cmdCommaFix->text(), "Character-Set Fix");
    EXPECT_EQ(output.cmdCommaFix->geometry(), QRect(504, 8, 113, 17));
    EXPECT_EQ(output.txtOutput->geometry(), QRect(8, 32, 609, 421));
    // No wrapping and permanent scroll bars are part of the design layout checked here.
    EXPECT_EQ(output.txtOutput->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(output.txtOutput->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(output.txtOutput->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(OutputWindow, CharacterSetFixTurnsEveryCommaIntoAPoint)
{
    std::string longText;
    // Repeating one line past 70000 bytes adds a long text to the short cases.
    while (longText.size() < 70000)
        longText += "CreateObject pos=12,5;-3,25 dir=0,5 type=Mine\r\n";
    std::string longFixed = longText;
    for (char& c : longFixed)
        if (c == ',')
            c = '.';
    const struct {
        std::string text;
        std::string fixed;
    } cases[] = {
        { ",pos=1,5;2,25,", ".pos=1.5;2.25." },
        { "CreateObject pos=1.5;2 type=Mine\r\n", "CreateObject pos=1.5;2 type=Mine\r\n" },
        { "", "" },
        { ",,\r\n,", "..\r\n." },
        { longText, longFixed },
    };
    frmOutput& output = Forms::Output();
    for (const auto& c : cases) {
        output.Text(c.text);

        // A real click on the button, as a user would press it.
        QTest::mouseClick(output.cmdCommaFix, Qt::LeftButton);

        EXPECT_EQ(output.Text(), c.fixed) << c.text.substr(0, 40);
    }
}

TEST_F(OutputWindow, CopyAllPutsTheWholeTextOnTheClipboard)
{
    // Something older is placed on the clipboard first, so the check shows that Copy All replaced
    // it.
    QGuiApplication::clipboard()->setText(QStringLiteral("something older"));
    frmOutput& output = Forms::Output();
    const std::string text = "CreateObject pos=1;2 dir=0 type=Mine\r\n"
                             "  edited by hand, with a comma\r\n"
                             "CreateObject pos=-3.5;4 dir=1.5 type=Derrick\r\n";
    output.Text(text);

    QTest::mouseClick(output.Command1, Qt::LeftButton);

    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
    // Copying leaves the text as it was.
    EXPECT_EQ(output.Text(), text);
}

TEST_F(OutputWindow, TheTextBoxAndTheRightButtonFollowTheWindowSize)
{
    frmOutput& output = Forms::Output();
    output.Show();

    output.resize(400, 300);
    // The box keeps the window size less 18 by 43 pixels (400 - 18 = 382, 300 - 43 = 257), and the
    // right button stays 123 pixels from the right edge (400 - 123 = 277).
    EXPECT_EQ(output.txtOutput->size(), QSize(382, 257));
    EXPECT_EQ(output.cmdCommaFix->pos(), QPoint(277, 8));
    EXPECT_EQ(output.Command1->pos(), QPoint(8, 8));
}

// 2085 x 1725 twips outside, less the window's frame.
TEST_F(OutputWindow, TheWindowKeepsItsSmallestSize)
{
    frmOutput& output = Forms::Output();
    output.Show();

    output.resize(20, 20);

    // The window stops at 131 by 88, so the box is 113 by 45, and the right button's x (131 - 123
    // = 8) meets the left button's.
    EXPECT_EQ(output.size(), QSize(131, 88));
    EXPECT_EQ(output.txtOutput->size(), QSize(113, 45));
    EXPECT_EQ(output.cmdCommaFix->x(), 8);
}

TEST_F(OutputWindow, MinimisingLeavesTheLayoutAsItWas)
{
    frmOutput& output = Forms::Output();
    output.Show();
    output.resize(500, 400);
    const QRect box = output.txtOutput->geometry();

    output.setWindowState(Qt::WindowMinimized);
    output.resize(300, 200);
    // Called directly after a resize while minimised, Form_Resize leaves the box where it was.
    output.Form_Resize();

    EXPECT_EQ(output.txtOutput->geometry(), box);
}

TEST_F(OutputWindow, ClosingDropsTheText)
{
    frmOutput& output = Forms::Output();
    output.Show();
    output.Text("CreateObject pos=1;2 dir=0 type=Mine\r\n");
    output.resize(300, 200);

    output.close();

    EXPECT_FALSE(output.IsLoaded());
    frmOutput& again = Forms::Output();
    // The window that comes back after closing is a new load: empty text and the design size.
    EXPECT_EQ(again.Text(), "");
    EXPECT_EQ(again.size(), QSize(627, 464));
}

std::string clipboardBytes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The raw text/plain bytes are read, not a decoded QString, so bytes that are not UTF-8
    // compare exactly; with no data the result is empty.
    const QByteArray bytes = data ? data->data(QStringLiteral("text/plain")) : QByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string everyByte()
{
    std::string bytes;
    // All 256 byte values, NUL first.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST_F(OutputWindow, EveryByteReachesTheClipboardAsItCame)
{
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"Latin-1", "CreateObject script1=\"b\xE9t.txt\" cmdline=\xE9 type=WheeledShooter\r\n"},
        {"UTF-8", "CreateObject cmdline=b\xC3\xA9t \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"},
        {"every byte", everyByte() + "\r\n"},
        {"lone LF", "cmdline=one\ntwo\r\n"},
        {"lone CR and LF CR", "a\rb\n\rc\r\n\n"},
        {"line ends only", "\r\n\r\n"},
        {"no line end at the end", "CreateObject pos=1;2"},
        {"block and frame ends as UTF-8", "a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91" "d\xE2\x80\xA8" "e\r\n"},
        {"the escape range as UTF-8", "\xEF\x9C\x8A\xEF\x9E\x80\xEF\x9F\xBF\r\n"},
        {"NUL", "a\0b\r\n"s},
        {"malformed", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82\r\n"},
    };
    frmOutput& output = Forms::Output();
    output.Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        output.Text(c.text);
        // No byte shows as U+FFFD, not even malformed UTF-8, so none is lost when the text enters
        // the box.
        EXPECT_FALSE(output.txtOutput->toPlainText().contains(QChar(QChar::ReplacementCharacter)));

        QTest::mouseClick(output.Command1, Qt::LeftButton);

        EXPECT_EQ(clipboardBytes(), c.text);
        EXPECT_EQ(output.Text(), c.text);
        std::string fixed = c.text;
        // The expected result of the comma button is the text with each comma replaced by a point.
        std::replace(fixed.begin(), fixed.end(), ',', '.');
        QTest::mouseClick(output.cmdCommaFix, Qt::LeftButton);
        EXPECT_EQ(output.Text(), fixed);
    }
}

// Copying a selection gives the bytes Copy All gives, as another program reads
// them from the clipboard: whichever way it is copied, and pasting them back
// brings the same bytes again.
TEST_F(OutputWindow, ACopiedSelectionIsItsBytesWithCrLfLineEnds)
{
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"Latin-1 and a lone LF", "CreateObject script1=\"b\xE9t.txt\" cmdline=one\ntwo\r\nCreateObject\r\n"},
        {"every byte", everyByte() + "\r\n"},
        {"lone CR and LF CR", "a\rb\n\rc\r\n\n"},
        {"block ends as UTF-8 and NUL", "a\xE2\x80\xA9" "b\xEF\xB7\x90\0c\r\n\r\n"s},
        {"UTF-8 and the escape range", "b\xC3\xA9t \xEF\x9C\x8A\xEF\x9F\xA9"},
        {"text with no break and a non-breaking space", "pos=1;2\xC2\xA0" "dir=0"},
    };
    frmOutput& output = Forms::Output();
    output.Show();
    Text8Edit& box = *output.txtOutput;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        output.Text(c.text);
        box.setFocus();
        // Clearing before each copy keeps the previous case's data from passing the check.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboardBytes(), c.text);

        // The context menu as a right click over the selection opens it.
        QGuiApplication::clipboard()->clear();
        // The menu is created as a right click would create it and freed here; "edit-copy" is the
        // object name of its copy action.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        ASSERT_NE(copy, nullptr);
        copy->trigger();
        EXPECT_EQ(clipboardBytes(), c.text);

        // A drag carries what createMimeDataFromSelection gives.
        const std::unique_ptr<QMimeData> dragged(box.createMimeDataFromSelection());
        // A drag carries only text/plain, in the same bytes as the copy.
        EXPECT_EQ(dragged->formats(), QStringList { QStringLiteral("text/plain") });
        EXPECT_EQ(dragged->data(QStringLiteral("text/plain")).toStdString(), c.text);

        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        // Pasting the copied bytes at the end doubles the text exactly.
        EXPECT_EQ(output.Text(), c.text + c.text);
    }
}

TEST_F(OutputWindow, APartOfTheTextCopiesAsItsBytes)
{
    frmOutput& output = Forms::Output();
    output.Text("CreateObject cmdline=\xE9\nx type=Mine\r\nCreateObject pos=1;2\r\nend");
    Text8Edit& box = *output.txtOutput;
    QTextCursor cursor(box.document());
    // Position 21 is just past "CreateObject cmdline=", so the selection starts at the \xE9 byte.
    cursor.setPosition(21);
    // Down crosses the lone LF and moves to the next CR LF line; EndOfBlock stops before that
    // line's CR LF.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);

    box.copy();

    EXPECT_EQ(clipboardBytes(), "\xE9\nx type=Mine\r\nCreateObject pos=1;2");
    // Pasting the bytes of another program: UTF-8 with its own line ends.
    auto* pasted = new QMimeData;
    pasted->setData(QStringLiteral("text/plain"), "caf\xC3\xA9\r\nx");
    QGuiApplication::clipboard()->setMimeData(pasted);
    box.moveCursor(QTextCursor::End);
    box.paste();
    // Pasted UTF-8 bytes and their CR LF arrive unchanged, after the existing text.
    EXPECT_EQ(output.Text(), "CreateObject cmdline=\xE9\nx type=Mine\r\nCreateObject pos=1;2\r\nendcaf\xC3\xA9\r\nx");
}

TEST_F(OutputWindow, ALoneLineFeedStaysInsideItsLine)
{
    frmOutput& output = Forms::Output();
    output.Text("CreateObject cmdline=one\ntwo type=Mine\r\nCreateObject pos=1;2\r\n");

    // Two lines and the empty one after the last line end: the LF ends none.
    EXPECT_EQ(output.txtOutput->document()->blockCount(), 3);
    EXPECT_TRUE(output.txtOutput->document()->firstBlock().text().startsWith(QStringLiteral("CreateObject cmdline=one")));
    EXPECT_TRUE(output.txtOutput->document()->firstBlock().text().endsWith(QStringLiteral("two type=Mine")));

    QTest::mouseClick(output.Command1, Qt::LeftButton);
    EXPECT_EQ(clipboardBytes(), "CreateObject cmdline=one\ntwo type=Mine\r\nCreateObject pos=1;2\r\n");

    output.Show();
    // Latin-1 and UTF-8 lines are added, so the screenshot shows both kinds of byte in the box.
    output.Text(output.Text() + "CreateObject script1=\"b\xE9t.txt\" cmdline=\xE9\r\nCreateObject cmdline=b\xC3\xA9t\r\n");
    test::SaveScreenshot(output.grab().toImage(), "output-8bit.png");
    // The text is set back, so the typing check starts from the two known lines.
    output.Text("CreateObject cmdline=one\ntwo type=Mine\r\nCreateObject pos=1;2\r\n");

    // A line the user types ends in CR LF like the others.
    QTextCursor cursor(output.txtOutput->document());
    cursor.movePosition(QTextCursor::End);
    output.txtOutput->setTextCursor(cursor);
    QTest::keyClicks(output.txtOutput, "x");
    // Return inserts CR LF, like the lines that were loaded.
    QTest::keyClick(output.txtOutput, Qt::Key_Return);
    EXPECT_EQ(output.Text(), "CreateObject cmdline=one\ntwo type=Mine\r\nCreateObject pos=1;2\r\nx\r\n");
}

} // namespace
} // namespace scrivala
