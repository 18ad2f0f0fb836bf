#pragma once

// The feedback-server program, started by a test on a free loopback port with a
// database in a temporary folder.

#include "feedback/MessageSplitter.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <vector>

namespace scrivala {

class ServerProcess {
public:
    // The program the build made.
    static QString Program();

    ServerProcess();
    ~ServerProcess();

    // Starts the server with `arguments` added to the port and database; false when
    // it does not report that it listens.
    bool Start(const QStringList& arguments = {});
    // The same, with the server allowed at most `files` open file descriptors.
    bool StartWithFileLimit(int files, const QStringList& arguments = {});
    uint16_t Port() const { return port_; }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Ends the server with SIGTERM; returns its exit code, -1 when it crashed or hung.
    int Stop();
    void Kill();
    // Sends the server process `signal` (SIGSTOP and SIGCONT to stall it).
    bool Signal(int signal);

    QString Folder() const { return folder_.path(); }
    std::string Database() const;
    std::vector<Submission> Stored() const;
    std::vector<ReceivedRequest> StoredRows() const;
    // Waits, serving the event loop, until `count` requests are stored.
    bool WaitForStored(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until the server's log holds `text` `count` times.
    bool WaitForLog(const QString& text, int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    QString Log();

private:
    bool launch(const QString& program, const QStringList& arguments);
    bool waitUntilListening();

    QTemporaryDir folder_;
    QProcess process_;
    QString log_;
    uint16_t port_ = 0;
};

} // namespace scrivala
