/*
 * Sends message boxes, file dialogs and colour dialogs to the installed DialogProvider, or to a
 * built-in Qt provider when none is set. The Qt provider maps the style bits to a QMessageBox icon
 * and button set and maps the pressed button back to a result code. It also converts names and
 * colours between the program's byte strings and Qt's types. QtNameFilter rewrites a bar-separated
 * filter into Qt's ";;"-joined form, offering each pattern as given, in upper case and in lower
 * case.
 */
#include "platform/Dialogs.h"

#include "platform/QtColor.h"
#include "platform/QtFileName.h"
#include "platform/QtText8.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <sstream>
#include <vector>

namespace scrivala {

namespace {

// Splits on '|'. Because getline adds no empty part at the end, "a|b|" gives two parts and an
// empty text gives none.
std::vector<std::string> splitBars(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '|'))
        parts.push_back(part);
    return parts;
}

// Each char goes through unsigned char, so bytes above 127 reach toupper/tolower as valid values.
std::string toCase(std::string s, bool upper)
{
    for (char& c : s)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class QtDialogs final : public DialogProvider {
public:
    int MsgBox(const std::string& prompt, int style, const std::string& title, QWidget* parent) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(Text8ToQt(title));
        // A prompt broken with CR LF shows one line break per break, not two.
        box.setText(Text8ToQt(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The icon bits and the low three button bits are read apart, so vbYesNo + vbExclamation
        // (4 + 48 = 52) gives a warning box with Yes and No.
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Button {
            QMessageBox::StandardButton button;
            int result;
        };
        std::vector<Button> buttons;
        switch (style & 0x7) {
        case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
        case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
        // Any other button value, including 6 and 7, falls back to a lone OK.
        default: buttons = {{QMessageBox::Ok, vbOK}}; break;
        }
        QMessageBox::StandardButtons set;
        for (const auto& b : buttons)
            set |= b.button;
        box.setStandardButtons(set);
        // exec returns the standard button pressed, which is matched back to its result code
        // below.
        const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& b : buttons)
            if (b.button == pressed)
                return b.result;
        // Closed by Escape or the close box: the "no" answer of the box.
        return buttons.size() == 1 ? vbOK : buttons.back().result;
    }

    std::optional<QString> FileDialog(const FileDialogRequest& request) override
    {
        const QString filter = Text8ToQt(QtNameFilter(request.filter));
        const QString dir = FileNameToQt(request.initDir);
        const QString title = Text8ToQt(request.title);
        QString chosen = request.save ? QFileDialog::getSaveFileName(request.parent, title, dir, filter)
                                      : QFileDialog::getOpenFileName(request.parent, title, dir, filter);
        // Qt answers a cancelled file dialog with an empty name.
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    }

    std::optional<uint32_t> ColorDialog(std::optional<uint32_t> initial, QWidget* parent) override
    {
        // With no initial colour the dialog opens on white.
        const QColor start = initial ? ToQColor(*initial) : QColor(Qt::white);
        const QColor chosen = QColorDialog::getColor(start, parent);
        // Qt answers a cancelled colour dialog with an invalid colour.
        if (!chosen.isValid())
            return std::nullopt;
        return FromQColor(chosen);
    }
};

QtDialogs& qtDialogs()
{
    // Built on first use and shared by every later call.
    static QtDialogs dialogs;
    return dialogs;
}

DialogProvider* gProvider = nullptr;

DialogProvider& provider()
{
    // An installed provider wins; without one the Qt dialogs answer.
    return gProvider ? *gProvider : qtDialogs();
}

} // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title, QWidget* parent)
{
    return provider().MsgBox(prompt, style, title, parent);
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request)
{
    return ShowFileDialog(provider(), request);
}

std::optional<std::string> ShowFileDialog(DialogProvider& dialogs, const FileDialogRequest& request)
{
    const std::optional<QString> chosen = dialogs.FileDialog(request);
    if (!chosen)
        return std::nullopt;
    // The Qt name is turned back into bytes only when a file was chosen.
    return QtToFileName(*chosen);
}

std::optional<uint32_t> ShowColorDialog(std::optional<uint32_t> initial, QWidget* parent)
{
    return provider().ColorDialog(initial, parent);
}

void SetDialogProvider(DialogProvider* p)
{
    gProvider = p;
}

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::string QtNameFilter(const std::string& filter)
{
    const auto parts = splitBars(filter);
    std::string result;
    // Parts pair up as label then patterns. A last label with no patterns after it, as in three
    // parts, is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns;
        std::istringstream in(parts[i + 1]);
        std::string pattern;
        std::vector<std::string> seen;
        // add skips a pattern already offered, so "*.BMP" is not listed again as its own
        // upper-case form.
        const auto add = [&](const std::string& p) {
            for (const auto& s : seen)
                if (s == p)
                    return;
            seen.push_back(p);
            if (!patterns.empty())
                patterns += ' ';
            patterns += p;
        };
        // Patterns within one label are split on ';'. "Maps(*.BMP)|*.BMP" becomes "Maps(*.BMP)
        // (*.BMP *.bmp)".
        while (std::getline(in, pattern, ';')) {
            add(pattern);
            add(toCase(pattern, true));
            add(toCase(pattern, false));
        }
        // Filters are joined with ";;", the separator Qt's file dialogs expect.
        if (!result.empty())
            result += ";;";
        result += parts[i] + " (" + patterns + ")";
    }
    return result;
}

} // namespace scrivala
