#pragma once

// The feedback-server program, started by a test on a free loopback port with a
// database in a temporary folder.

#include "feedback/MessageSplitter.h"

#include <QFile>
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

    // Starts the server with SIGHUP ignored, as nohup does, instead of the default
    // that every start gives it whatever the test itself inherited; called before a
    // start.
    void IgnoreHangUp() { hangUpIgnored_ = true; }
    // Starts the server with `arguments` added to the port and database; false when
    // it does not report that it listens.
    bool Start(const QStringList& arguments = {});
    // The same, with the server allowed at most `files` open file descriptors.
    bool StartWithFileLimit(int files, const QStringList& arguments = {});
    // The same, started by the shell command `script`, in which "$0" is the program
    // and "$@" the arguments: for what a QStringList cannot hold, such as bytes that
    // are no UTF-8.
    bool StartThroughShell(const QString& script, const QStringList& arguments = {});
    // The same, with the database on a file system of its own of `bytes` bytes,
    // which only the server sees (a tmpfs in a mount namespace of its own). False
    // when the system lets no such file system be made.
    bool StartOnSmallDisk(std::size_t bytes, const QStringList& arguments = {});
    uint16_t Port() const { return port_; }
    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // Ends the server with SIGTERM; returns its exit code, -1 when it crashed or hung.
    int Stop();
    // Waits for the server to end; returns its exit code, -1 when it crashed or hung.
    int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Kill();
    // Sends the server process `signal` (SIGSTOP and SIGCONT to stall it).
    bool Signal(int signal);
    // A line of the server's /proc status in KiB, such as "VmRSS" or "VmHWM"; 0
    // when there is none.
    std::size_t StatusKiB(const char* field) const;

    QString Folder() const { return folder_.path(); }
    // A file of the server's small disk, as the test reaches it while the server runs.
    std::string OnDisk(const std::string& name) const;
    // The database, or on a small disk a copy of it as it is now.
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
    QString diskFolder() const;
    QString logPath() const;

    QTemporaryDir folder_;
    bool smallDisk_ = false;
    bool hangUpIgnored_ = false;
    QProcess process_;
    QFile logFile_;
    QString log_;
    uint16_t port_ = 0;
};

} // namespace scrivala
