/*
 * Runs the feedback-server as a child process whose database and log live in a temporary folder.
 * Every start goes through launch, which appends "--port 0" and the database path, sends standard
 * error to a log file, and blocks until standard output reports the port, which Port then returns.
 * The server is started directly, through /bin/sh (to lower the file limit or pass odd bytes), or
 * under unshare with a tmpfs mounted as its private disk. Stop, WaitForExit and Kill end it, and
 * the destructor kills one still running. The other calls look at the running server from outside:
 * its /proc status, its database and its log.
 */
#include "tests/feedback/ServerProcess.h"

#include "tests/feedback/StoredRequests.h"
#include "tests/support/ChildQProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace scrivala {

ServerProcess::ServerProcess() = default;

QString ServerProcess::Program()
{
    // When the variable is unset, qEnvironmentVariable gives an empty string, and the path becomes
    // "/feedback-server".
    return qEnvironmentVariable("SCRIVALA_BIN_DIR") + QStringLiteral("/feedback-server");
}

ServerProcess::~ServerProcess()
{
    // A server that has already ended is left alone, so its exit code and status stay readable.
    if (Running())
        Kill();
}

bool ServerProcess::Start(const QStringList& arguments)
{
    return launch(Program(), arguments);
}

bool ServerProcess::StartWithFileLimit(int files, const QStringList& arguments)
{
    // ulimit lowers the shell's own limit, and exec replaces the shell with the server, which
    // keeps it; with `files` 20 the script is `ulimit -n 20 && exec "$0" "$@"`.
    return StartThroughShell(QStringLiteral("ulimit -n %1 && exec \"$0\" \"$@\"").arg(files), arguments);
}

bool ServerProcess::StartThroughShell(const QString& script, const QStringList& arguments)
{
    // With sh -c, the first word after the script becomes $0 and the rest become "$@". So
    // Program() is $0, and `arguments` together with the port and database that launch appends are
    // "$@".
    return launch(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, Program()} + arguments);
}

// The mount is private to the new mount namespace and ends with the server; an
// ordinary user gets to mount in a user namespace of its own.
bool ServerProcess::StartOnSmallDisk(std::size_t bytes, const QStringList& arguments)
{
    // The folder is the mount point, so it must exist before mount runs.
    if (!QDir().mkpath(diskFolder()))
        return false;
    // Set before launch, so that launch puts the database inside the mounted folder.
    smallDisk_ = true;
    QStringList unshare{QStringLiteral("--mount")};
    // Without root, --map-root-user maps the user to root in a new user namespace, where mount is
    // allowed.
    if (::geteuid() != 0)
        unshare << QStringLiteral("--map-root-user");
    // Inside the shell, $0 is the mount point and "$@" begins with Program(), so exec "$@" runs
    // the server. When mount fails, && stops the shell, the server never prints that it listens,
    // and the start returns false.
    return launch(QStringLiteral("unshare"),
                  unshare
                      + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                    QStringLiteral("mount -t tmpfs -o size=%1 scrivala-test \"$0\" && exec \"$@\"")
                                        .arg(bytes),
                                    diskFolder(), Program()}
                      + arguments);
}

QString ServerProcess::diskFolder() const
{
    return folder_.path() + QStringLiteral("/disk");
}

// The port and the database come last so that they also reach the server through /bin/sh.
bool ServerProcess::launch(const QString& program, const QStringList& arguments)
{
    const QString database = (smallDisk_ ? diskFolder() : folder_.path()) + QStringLiteral("/feedback.sqlite");
    process_.setProgram(program);
    // Port 0 lets the system pick a free port; waitUntilListening reads back the port it chose.
    process_.setArguments(arguments
                          + QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                                        database});
    process_.setWorkingDirectory(folder_.path());
    // The lambda sets SIGHUP to ignored or to its default. It uses the flag as copied here, so
    // IgnoreHangUp has no effect on a start that has already been made.
    test::EndWithThisProcess(process_, [ignored = hangUpIgnored_] { ::signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL); });
    // Standard output is kept for waitUntilListening, so only standard error goes to the log.
    process_.setStandardErrorFile(logPath());
    process_.start();
    return waitUntilListening();
}

bool ServerProcess::waitUntilListening()
{
    if (!process_.waitForStarted(10000))
        return false;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+)"));
    QString out;
    // Each wait lasts up to 20 s. The loop gives false when the server stays silent that long or
    // exits without printing the line.
    while (process_.waitForReadyRead(20000)) {
        out += QString::fromLocal8Bit(process_.readAllStandardOutput());
        if (const auto match = listening.match(out); match.hasMatch()) {
            // toUShort gives 0 for a number above 65535.
            port_ = match.captured(1).toUShort();
            return true;
        }
    }
    return false;
}

int ServerProcess::Stop()
{
    // On Unix, terminate sends SIGTERM.
    process_.terminate();
    return WaitForExit();
}

int ServerProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    // On a timeout the server is killed and -1 is returned, without reading the log.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(static_cast<int>(timeout.count()))) {
        Kill();
        return -1;
    }
    // Reads the last of the log into log_, so checks made after the exit see everything the server
    // wrote.
    Log();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::size_t ServerProcess::StatusKiB(const char* field) const
{
    // A process that is not running has id 0; /proc/0/status does not exist, so the result is 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a field from matching a longer name that starts the same way. "VmRSS:\t
    // 1234 kB" trims to "1234 kB", whose first word gives 1234.
    const QByteArray wanted = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toULongLong();
    }
    return 0;
}

void ServerProcess::Kill()
{
    process_.kill();
    // Waits so that the state is NotRunning once Kill returns.
    process_.waitForFinished(10000);
}

bool ServerProcess::Signal(int signal)
{
    // Checking Running first keeps a pid of 0 from reaching kill, which would signal the whole
    // process group.
    return Running() && ::kill(static_cast<pid_t>(process_.processId()), signal) == 0;
}

std::string ServerProcess::OnDisk(const std::string& name) const
{
    // /proc/<pid>/root shows the file system as the server sees it, tmpfs included; pid 4242 gives
    // "/proc/4242/root<folder>/disk/feedback.sqlite".
    return QStringLiteral("/proc/%1/root%2/%3")
        .arg(process_.processId())
        .arg(diskFolder(), QString::fromStdString(name))
        .toStdString();
}

// SQLite follows the link /proc/<pid>/root back into the test's own mount
// namespace, so the test reads a copy of the files; what a copy catches in the
// middle of a write, SQLite takes for not yet written.
std::string ServerProcess::Database() const
{
    // The copy goes beside the mount point, not into it.
    const QString database = folder_.path() + QStringLiteral("/feedback.sqlite");
    if (smallDisk_) {
        // The -wal and -shm files are copied as well, so rows still waiting in the write-ahead log
        // show up in the copy.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            // QFile::copy does not overwrite, so the old copy is removed first; a source that does
            // not exist, such as a missing -wal, leaves no copy.
            QFile::remove(database + QLatin1String(suffix));
            QFile::copy(QString::fromStdString(OnDisk("feedback.sqlite" + std::string(suffix))),
                        database + QLatin1String(suffix));
        }
    }
    return database.toStdString();
}

std::vector<Submission> ServerProcess::Stored() const
{
    return StoredRequests(Database());
}

std::vector<ReceivedRequest> ServerProcess::StoredRows() const
{
    return scrivala::StoredRows(Database());
}

bool ServerProcess::WaitForStored(std::size_t count, std::chrono::milliseconds timeout) const
{
    // After at least `count` rows appear, the count must be exact, so a surplus row fails the
    // wait.
    return QTest::qWaitFor([&] { return StoredCount(Database()) >= count; }, static_cast<int>(timeout.count()))
        && StoredCount(Database()) == count;
}

bool ServerProcess::WaitForLog(const QString& text, int count, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor([&] { return Log().count(text) >= count; }, static_cast<int>(timeout.count()));
}

QString ServerProcess::Log()
{
    // The log file is opened only on first use, since it may not exist yet; until it opens, the
    // text gathered so far is returned.
    if (!logFile_.isOpen()) {
        logFile_.setFileName(logPath());
        if (!logFile_.open(QIODevice::ReadOnly))
            return log_;
    }
    // readAll continues from where the last read stopped, so only new bytes are appended.
    log_ += QString::fromLocal8Bit(logFile_.readAll());
    return log_;
}

// A file, not a pipe: a test busy with its own clients reads no pipe, and a server
// whose log pipe is full would wait for it.
QString ServerProcess::logPath() const
{
    return folder_.path() + QStringLiteral("/server.log");
}

} // namespace scrivala
