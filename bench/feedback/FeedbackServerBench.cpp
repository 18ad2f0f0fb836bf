// Crowds at the feedback server. A thousand editors send their requests at once,
// each with the editor's half-second pauses, from one address on a server that
// reads them all at once, and from ten addresses on a server at its defaults,
// which reads some only when others end: one iteration runs from the first
// connection to the last row stored, and fails unless every request is completed
// and stored exactly as sent, split. Two hundred clients send request after
// request without pauses for 8 s, three times: every request a client saw through
// must be stored. A request missing fails the run, which exits with 1.

#include "feedback/FeedbackProtocol.h"
#include "tests/feedback/ScriptedClient.h"
#include "tests/feedback/RawClients.h"
#include "tests/feedback/ServerProcess.h"
#include "tests/feedback/StoredRequests.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace scrivala {
namespace {

using namespace std::chrono_literals;

// Set when a round missed a request, for the exit status.
bool requestMissing = false;

void fail(benchmark::State& state, const char* why)
{
    requestMissing = true;
    state.SkipWithError(why);
}

// Each client and each of the server's connections takes a descriptor.
bool raiseFileLimit(rlim_t wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted;
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_feedback_server";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        setenv("SCRIVALA_BIN_DIR", SCRIVALA_BIN_DIR_DEFAULT, 0);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

// `addresses` of 127.0.0.1 to 127.0.0.10 send; with `readAll` the server reads
// every connection at once, else it runs at its defaults.
void editorCrowd(benchmark::State& state, int addresses, bool readAll)
{
    ensureApplication();
    const auto count = static_cast<int>(state.range(0));
    if (!raiseFileLimit(static_cast<rlim_t>(count) + 64)) {
        state.SkipWithError("the limit of open files is too low for this many clients");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        const QStringList arguments = readAll ? QStringList{QStringLiteral("--max-connections"),
                                                            QString::number(count + 100)}
                                              : QStringList{};
        if (!server.Start(arguments)) {
            state.SkipWithError("the server did not start");
            return;
        }
        std::vector<std::unique_ptr<ScriptedClient>> clients;
        std::set<std::string> sent;
        for (int i = 0; i < count; ++i) {
            // Digits in every field: the pauses alone tell the messages apart.
            const Submission request{"Feedback", "QWERTZ", "Agent 47 " + CrowdName(static_cast<std::size_t>(i)),
                                     "u51@example.org", "Line 1 of 2\r\nLine 2: 5 stars, 4 you"};
            sent.insert(request.name);
            clients.push_back(std::make_unique<ScriptedClient>(server.Port(), ScriptedClient::Messages(request, 500ms)));
            clients.back()->From(QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + i % addresses)));
        }
        state.ResumeTiming();

        for (auto& client : clients)
            client->Start();
        const bool done = QTest::qWaitFor(
            [&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->Done(); }); }, 60000);
        const bool stored = done && server.WaitForStored(static_cast<std::size_t>(count), 60s);

        state.PauseTiming();
        std::set<std::string> names;
        bool exact = true;
        for (const ReceivedRequest& row : server.StoredRows()) {
            names.insert(row.fields.name);
            exact = exact && row.split && !row.cut && !row.possiblyCut && row.fields.programId == "QWERTZ"
                && row.fields.eMail == "u51@example.org" && row.fields.text == "Line 1 of 2\r\nLine 2: 5 stars, 4 you";
        }
        const bool completed = std::none_of(clients.begin(), clients.end(), [](auto& c) { return c->ClosedByServer(); });
        state.counters["stored"] = static_cast<double>(names.size());
        server.Stop();
        if (!completed || !stored || !exact || names != sent) {
            fail(state, "not every request was completed and stored exactly as sent");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void ConcurrentEditors(benchmark::State& state)
{
    editorCrowd(state, 1, true);
}
BENCHMARK(ConcurrentEditors)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConcurrentEditorsFromTenAddresses(benchmark::State& state)
{
    editorCrowd(state, 10, false);
}
BENCHMARK(ConcurrentEditorsFromTenAddresses)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server at its defaults. One iteration runs from the first connection until
// every acknowledged request is stored.
void CrowdWithoutPauses(benchmark::State& state)
{
    ensureApplication();
    const auto clients = static_cast<int>(state.range(0));
    const auto duration = std::chrono::seconds(state.range(1));
    if (!raiseFileLimit(static_cast<rlim_t>(clients) * 2 + 64)) {
        state.SkipWithError("the limit of open files is too low for this many clients");
        return;
    }
    std::size_t acknowledgedCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        if (!server.Start()) {
            state.SkipWithError("the server did not start");
            return;
        }
        state.ResumeTiming();

        const std::vector<std::size_t> acknowledged = SendWithoutPauses(server.Port(), clients, duration, CrowdRequest);
        const bool stored = QTest::qWaitFor(
            [&] { return StoredCount(server.Database()) >= acknowledged.size(); }, 300'000);

        state.PauseTiming();
        const std::size_t missing = MissingFromCrowd(server.Database(), acknowledged);
        state.counters["acknowledged"] = static_cast<double>(acknowledged.size());
        state.counters["stored"] = static_cast<double>(StoredCount(server.Database()));
        state.counters["missing"] = static_cast<double>(missing);
        acknowledgedCount += acknowledged.size();
        const int exit = server.Stop();
        if (!stored || missing > 0 || exit != 0) {
            fail(state, "an acknowledged request was not stored");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(acknowledgedCount));
}
BENCHMARK(CrowdWithoutPauses)->Args({200, 8})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace scrivala

// Google Benchmark's own main reports a failed round but exits with 0.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return scrivala::requestMissing ? 1 : 0;
}
