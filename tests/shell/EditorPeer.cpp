// A program of the tests: a whole editor, started as the real one starts, that
// runs the commands of its command line in order and prints what they leave.
// Tests run it beside an editor of their own, as another user, or in a mount
// namespace with a small disk, which a test process with Qt running cannot do
// in itself. Message boxes are answered with OK and printed.
//
//   EditorPeer COMMAND...
//     scene:FILE      Load Scene File, choosing FILE
//     show:INDEX      shows object INDEX in the grid, as a selection on the map does
//     type:ROW=TEXT   types TEXT over the value of the grid row named ROW
//     update          presses Update Object
//     delete          presses Delete Object
//     fill:PAGES      fills the disk of the exchange file but for PAGES pages of 4096 bytes
//     readonly        makes the exchange file read-only
//     print           prints the exchange file's path, every object's script line,
//                     the grid's rows and the message boxes shown so far
//     wait            prints "waiting" and waits for a line on its standard input
//   Last it closes the editor and prints whether its exchange file is gone.

#include "platform/ControlContainer.h"
#include "scene/VelkObject.h"
#include "scene/modPropCreateObject.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace scrivala;

QLineEdit* gridBox(const char* kind, int row)
{
    return Forms::Main().PropMain->ControlWindow()->findChild<QLineEdit*>(
        QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(row));
}

QLineEdit* valueBoxOfRow(const std::string& name)
{
    for (int row = 0; row < 30; ++row)
        if (gridBox("txtPropName", row)->text().toStdString() == name)
            return gridBox("txtPropValue", row);
    return nullptr;
}

std::string oneLine(std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " | ");
    return text;
}

// Takes every free page of the disk but `pages`: a file grows until the disk is
// full, then gives that many pages back.
bool fill(const std::string& folder, long pages)
{
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string page(4096, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, page.data(), page.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += n;
    }
    const bool full = errno == ENOSPC;
    size -= size % 4096;
    const bool freed = ::ftruncate(fd, size - pages * 4096) == 0;
    ::close(fd);
    return full && freed;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::ScriptedDialogs dialogs;
    Main();

    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        const std::size_t colon = command.find(':');
        const std::string verb = command.substr(0, colon);
        const std::string rest = colon == std::string::npos ? std::string() : command.substr(colon + 1);
        if (verb == "scene") {
            dialogs.files.push_back(rest);
            Forms::Main().mnuLoadScene_Click();
        } else if (verb == "show") {
            ShowCreateObjectProps(Forms::Main().PropMain->Object(), static_cast<int16_t>(std::stoi(rest)));
        } else if (verb == "type") {
            const std::size_t eq = rest.find('=');
            QLineEdit* box = valueBoxOfRow(rest.substr(0, eq));
            if (!box) {
                std::cout << "no row " << rest.substr(0, eq) << std::endl;
                return 1;
            }
            box->setText(QString::fromLatin1(rest.substr(eq + 1)));
        } else if (verb == "update") {
            Forms::Main().cmdUpdate_Click();
        } else if (verb == "delete") {
            Forms::Main().cmdKillObj_Click();
        } else if (verb == "fill") {
            if (!fill(std::filesystem::path(PropMainFile()).parent_path().string(), std::stol(rest))) {
                std::cout << "could not fill the disk\n";
                return 1;
            }
        } else if (verb == "readonly") {
            if (::chmod(PropMainFile().c_str(), 0400) != 0) {
                std::cout << "could not make the exchange file read-only\n";
                return 1;
            }
        } else if (verb == "print") {
            std::cout << "exchange at " << PropMainFile() << "\n";
            for (int16_t n = 1; n <= gObjCount; ++n)
                std::cout << "line " << n << " " << gObjects(n).BuildLine() << "\n";
            for (int row = 0; row < 30; ++row)
                if (const QString name = gridBox("txtPropName", row)->text(); !name.isEmpty())
                    std::cout << "row " << name.toStdString() << "="
                              << gridBox("txtPropValue", row)->text().toStdString() << "\n";
            for (const auto& box : dialogs.boxes)
                std::cout << "box " << box.title << ": " << oneLine(box.prompt) << "\n";
            std::cout << std::flush;
        } else if (verb == "wait") {
            std::cout << "waiting" << std::endl;
            std::string line;
            std::getline(std::cin, line);
        } else {
            std::cout << "unknown command " << command << std::endl;
            return 2;
        }
    }
    const std::string exchange = PropMainFile();
    Forms::DestroyAll();
    if (exchange.empty())
        std::cout << "no exchange file" << std::endl;
    else
        std::cout << (std::filesystem::exists(exchange) ? "exchange file left" : "exchange file removed") << std::endl;
    return 0;
}
