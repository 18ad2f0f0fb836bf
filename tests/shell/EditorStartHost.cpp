// A program of the tests: the editor's own start-up, with every message box it
// raises printed and answered OK instead of shown, ending once the start-up's
// windows are up. Tests copy it into a folder of their own, beside a library of
// their making, and run it as a process of its own: what the dynamic loader does
// with a damaged library (a bus error, an open that never returns) then ends or
// stalls that process, not the test.
//
//   EditorStartHost    prints "box: TITLE: TEXT" for every message box, then
//                      "started" when the main window shows, and "grid works"
//                      when its property grid is there and takes a call; exits 0

#include "platform/ComError.h"
#include "platform/ControlContainer.h"
#include "platform/Dialogs.h"
#include "platform/PlovikPropertiesTypeLib.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QTimer>

#include <iostream>
#include <optional>
#include <string>

namespace {

class PrintedDialogs final : public scrivala::DialogProvider {
public:
    int MsgBox(const std::string& prompt, int, const std::string& title, QWidget*) override
    {
        std::cout << "box: " << title << ": " << prompt << std::endl;
        return scrivala::vbOK;
    }
    std::optional<QString> FileDialog(const scrivala::FileDialogRequest&) override { return std::nullopt; }
    std::optional<uint32_t> ColorDialog(std::optional<uint32_t>, QWidget*) override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivala"));
    PrintedDialogs dialogs;
    scrivala::SetDialogProvider(&dialogs);
    scrivala::Main();
    QTimer::singleShot(0, &app, [] {
        scrivala::frmMain& window = scrivala::Forms::Main();
        if (window.isVisible())
            std::cout << "started" << std::endl;
        if (window.PropMain->ControlWindow()) {
            try {
                window.PropMain->Object().Call(scrivala::dispidResetProps);
                std::cout << "grid works" << std::endl;
            } catch (const scrivala::ComError& error) {
                std::cout << "grid fails: " << error.what() << std::endl;
            }
        }
        QApplication::quit();
    });
    const int result = QApplication::exec();
    scrivala::Forms::DestroyAll();
    scrivala::SetDialogProvider(nullptr);
    return result;
}
