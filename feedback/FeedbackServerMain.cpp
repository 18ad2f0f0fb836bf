#include "feedback/FeedbackServer.h"
#include "feedback/FileLimit.h"
#include "feedback/MemoryBudget.h"
#include "feedback/ServerSettings.h"
#include "feedback/SubmissionStore.h"
#include "feedback/SubmissionWriter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <functional>
#include <malloc.h>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace scrivala;

namespace {

int signalPair[2] = {-1, -1};

// Blocks this large lie in memory of their own.
constexpr int kOwnMemoryBytes = 128 * 1024;

void complain(const std::string& text)
{
    std::fprintf(stderr, "feedback-server: %s\n", text.c_str());
}

void signalArrived(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPair[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP reach `stop` through the event loop, where the server
// can act on them. A hang-up ends the server as the others do, unless whoever
// started it ignored SIGHUP (nohup, say) so that it outlives its terminal.
bool onTermination(QCoreApplication& app, std::function<void()> stop)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPair[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [stop = std::move(stop)] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPair[0], &byte, 1);
        stop();
    });
    struct sigaction hangUp {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = signalArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0
        && (hangUp.sa_handler == SIG_IGN || ::sigaction(SIGHUP, &action, nullptr) == 0);
}

} // namespace

int main(int argc, char** argv)
{
    // Freed requests give their memory back to the system at once: without a fixed
    // threshold, the C library keeps blocks of the size of the largest request freed
    // so far in its own heap and hands back none of it.
    ::mallopt(M_MMAP_THRESHOLD, kOwnMemoryBytes);
    // A client that vanishes while we answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // The options as the bytes they are, taken before Qt sees them: a server message
    // or a file name need not be UTF-8.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    ServerSettings settings;
    const CommandLine commandLine = ReadCommandLine(settings, arguments);
    if (commandLine.help) {
        std::fputs(CommandLineHelp(argc > 0 ? argv[0] : "feedback-server").c_str(), stdout);
        return 0;
    }
    if (!commandLine.error.empty()) {
        complain(commandLine.error);
        return 2;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("feedback-server"));

    if (const int32_t fitting = FitConnectionsToFileLimit(settings.maxConnections);
        fitting < settings.maxConnections) {
        complain("max-connections lowered to " + std::to_string(fitting) + " to fit the limit of open files");
        settings.maxConnections = fitting;
    }
    if (const std::size_t largest = LargestHolding(settings); settings.maxBufferedBytes < largest) {
        complain("max-buffered-bytes raised to " + std::to_string(largest) + " to hold the longest request");
        settings.maxBufferedBytes = largest;
    }

    std::unique_ptr<SubmissionStore> store;
    try {
        store = std::make_unique<SubmissionStore>(settings.database);
    } catch (const StoreError& error) {
        complain(error.what());
        return 1;
    }
    MemoryBudget budget(settings.maxBufferedBytes, LargestHolding(settings));
    SubmissionWriter writer(std::move(store), budget,
                            [](const std::string& error) { complain("storing failed: " + error); });

    FeedbackServer server(settings, writer, budget);
    if (!onTermination(app, [&server] { server.Stop(); })) {
        std::perror("feedback-server: signal handling");
        return 1;
    }
    QObject::connect(&server, &FeedbackServer::finished, &app, &QCoreApplication::quit);
    if (const QString error = server.Listen(); !error.isEmpty()) {
        complain(error.toStdString());
        return 1;
    }
    std::printf("feedback-server listening on %s port %u\n", qPrintable(server.Address().toString()),
                static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    app.exec();

    const std::size_t lost = writer.Finish() + server.Lost();
    if (lost > 0) {
        complain(std::to_string(lost) + " request(s) that arrived could not be stored");
        return 3;
    }
    return 0;
}
