#pragma once

// Modal message boxes and the common file and colour dialogs, behind one seam:
// the forms call the free functions below, and tests install a provider that
// answers instead of a person.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace scrivala {

// Buttons and icon of a message box, added together (vbYesNo + vbExclamation).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// The button that closed a message box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct FileDialogRequest {
    bool save = false;
    // "Label|pattern|Label|pattern", e.g. "Maps(*.BMP)|*.BMP".
    std::string filter;
    // A folder, named by its bytes.
    std::string initDir;
    std::string title;
    QWidget* parent = nullptr;
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual int MsgBox(const std::string& prompt, int style, const std::string& title, QWidget* parent) = 0;
    // The chosen path as Qt names the file, or nothing when the user cancelled.
    virtual std::optional<QString> FileDialog(const FileDialogRequest& request) = 0;
    // The chosen colour (0x00BBGGRR), or nothing when the user cancelled.
    virtual std::optional<uint32_t> ColorDialog(std::optional<uint32_t> initial, QWidget* parent) = 0;
};

int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = "Scrivala",
           QWidget* parent = nullptr);
// The chosen path as the bytes that name the file (Qt's file-name encoding, so
// that the file opened is the one the dialog showed); nothing when the user
// cancelled.
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);
// The same through the given provider, as a component asks its host's.
std::optional<std::string> ShowFileDialog(DialogProvider& dialogs, const FileDialogRequest& request);
std::optional<uint32_t> ShowColorDialog(std::optional<uint32_t> initial = std::nullopt, QWidget* parent = nullptr);

// Replaces the real dialogs (tests); nullptr brings them back.
void SetDialogProvider(DialogProvider* provider);

// Processes the window events that are pending, then returns.
void DoEvents();

// "Maps(*.BMP)|*.BMP" as a Qt name filter. File names on this platform are case
// sensitive, so every pattern is offered in upper and lower case as well.
std::string QtNameFilter(const std::string& filter);

} // namespace scrivala
