#pragma once

// A dialog provider for widget tests: it records every message box and answers
// message boxes, file dialogs and colour dialogs from queues the test fills.

#include "platform/Dialogs.h"

#include <QFile>

#include <deque>
#include <string>
#include <vector>

namespace scrivala::test {

class ScriptedDialogs final : public DialogProvider {
public:
    // A file the user picks, as the dialog names it. Given in bytes, it is the
    // file of that name on disk, which a Qt dialog shows in Qt's file-name
    // encoding; given as a QString, it is the name exactly as the dialog gives it.
    struct PickedFile {
        PickedFile(const char* onDisk)
            : PickedFile(std::string(onDisk))
        {
        }
        PickedFile(const std::string& onDisk)
            : shown(QFile::decodeName(QByteArray(onDisk.data(), static_cast<qsizetype>(onDisk.size()))))
        {
        }
        PickedFile(QString name)
            : shown(std::move(name))
        {
        }
        QString shown;
    };

    struct Shown {
        std::string prompt;
        int style;
        std::string title;
    };

    ScriptedDialogs() { SetDialogProvider(this); }
    ~ScriptedDialogs() override { SetDialogProvider(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    int MsgBox(const std::string& prompt, int style, const std::string& title, QWidget*) override
    {
        boxes.push_back({prompt, style, title});
        if (answers.empty())
            return (style & 0x7) == vbYesNo || (style & 0x7) == vbYesNoCancel ? vbNo : vbOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<QString> FileDialog(const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        if (files.empty())
            return std::nullopt;
        const std::optional<PickedFile> file = files.front();
        files.pop_front();
        if (!file)
            return std::nullopt;
        return file->shown;
    }

    std::optional<uint32_t> ColorDialog(std::optional<uint32_t>, QWidget*) override
    {
        ++colorRequests;
        if (colors.empty())
            return std::nullopt;
        auto color = colors.front();
        colors.pop_front();
        return color;
    }

    std::vector<Shown> boxes;
    std::deque<int> answers;                          // message box buttons, in order
    std::deque<std::optional<PickedFile>> files; // nullopt = the user cancels
    std::vector<FileDialogRequest> fileRequests;
    std::deque<std::optional<uint32_t>> colors;       // nullopt = the user cancels
    int colorRequests = 0;
};

} // namespace scrivala::test
