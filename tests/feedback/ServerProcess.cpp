#include "tests/feedback/ServerProcess.h"

#include "tests/feedback/StoredRequests.h"

#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace scrivala {

ServerProcess::ServerProcess() = default;

QString ServerProcess::Program()
{
    return qEnvironmentVariable("SCRIVALA_BIN_DIR") + QStringLiteral("/feedback-server");
}

ServerProcess::~ServerProcess()
{
    if (Running())
        Kill();
}

bool ServerProcess::Start(const QStringList& arguments)
{
    return launch(Program(), arguments);
}

bool ServerProcess::StartWithFileLimit(int files, const QStringList& arguments)
{
    return launch(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -n %1 && exec \"$0\" \"$@\"").arg(files),
                              Program()}
                      + arguments);
}

// The port and the database come last so that they also reach the server through /bin/sh.
bool ServerProcess::launch(const QString& program, const QStringList& arguments)
{
    process_.setProgram(program);
    process_.setArguments(arguments
                          + QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                                        QString::fromStdString(Database())});
    process_.setWorkingDirectory(folder_.path());
    process_.start();
    return waitUntilListening();
}

bool ServerProcess::waitUntilListening()
{
    if (!process_.waitForStarted(10000))
        return false;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+)"));
    QString out;
    while (process_.waitForReadyRead(20000)) {
        out += QString::fromLocal8Bit(process_.readAllStandardOutput());
        if (const auto match = listening.match(out); match.hasMatch()) {
            port_ = match.captured(1).toUShort();
            return true;
        }
    }
    return false;
}

int ServerProcess::Stop()
{
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        Kill();
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void ServerProcess::Kill()
{
    process_.kill();
    process_.waitForFinished(10000);
}

bool ServerProcess::Signal(int signal)
{
    return Running() && ::kill(static_cast<pid_t>(process_.processId()), signal) == 0;
}

std::string ServerProcess::Database() const
{
    return (folder_.path() + QStringLiteral("/feedback.sqlite")).toStdString();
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
    return QTest::qWaitFor([&] { return Stored().size() >= count; }, static_cast<int>(timeout.count()))
        && Stored().size() == count;
}

bool ServerProcess::WaitForLog(const QString& text, int count, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor([&] { return Log().count(text) >= count; }, static_cast<int>(timeout.count()));
}

QString ServerProcess::Log()
{
    log_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return log_;
}

} // namespace scrivala
