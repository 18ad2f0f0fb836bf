// Crowds at the feedback server. A thousand editors send their requests at once,
// each with the editor's half-second pauses, from one address on a server that
// reads them all at once, and from ten addresses on a server at its defaults,
// which reads some only when others end: one iteration runs from the first
// connection to the last row stored, and fails unless every request is completed
// and stored exactly as sent, split. Three hundred editors at the same pace, 180 of
// them with digits in their fields, are sent beside three bursts of a hundred whole
// 1 MB requests from other addresses, and beside a burst of 3000 connections from
// twenty addresses, on a server at its defaults: every editor must be stored exactly
// as sent, split. Two hundred clients send request after request without pauses
// for 8 s, three times: every request a client saw through must be stored. A
// request missing or an editor not split fails the run, which exits with 1.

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
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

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

// Each client and each of the server's connections takes a descriptor: false, the
// benchmark skipped, when the limit cannot be raised to `wanted`.
bool enoughFiles(benchmark::State& state, rlim_t wanted)
{
    if (raiseFileLimit(wanted))
        return true;
    state.SkipWithError("the limit of open files is too low for this many clients");
    return false;
}

// Starts `server` for one round: false, the benchmark skipped, when it does not start.
bool started(benchmark::State& state, ServerProcess& server, const QStringList& arguments = {})
{
    if (server.Start(arguments))
        return true;
    state.SkipWithError("the server did not start");
    return false;
}

// `addresses` of 127.0.0.1 to 127.0.0.10 send; with `readAll` the server reads
// every connection at once, else it runs at its defaults.
void editorCrowd(benchmark::State& state, int addresses, bool readAll)
{
    ensureApplication();
    const auto count = static_cast<int>(state.range(0));
    if (!enoughFiles(state, static_cast<rlim_t>(count) + 64))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        const QStringList arguments = readAll ? QStringList{QStringLiteral("--max-connections"),
                                                            QString::number(count + 100)}
                                              : QStringList{};
        if (!started(state, server, arguments))
            return;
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

// The `count` requests of one burst, each whole in one piece.
struct Burst {
    std::vector<std::string> bytes;
    std::vector<std::vector<std::string_view>> requests;

    Burst(std::size_t count, std::size_t textBytes, const std::string& prefix)
    {
        for (std::size_t i = 0; i < count; ++i) {
            std::string request;
            for (const std::string& message : ComposeMessages(
                     { "Bug", "BURSTS", prefix + CrowdName(i), "burst@example.org", std::string(textBytes, 'x') }))
                request += message;
            bytes.push_back(std::move(request));
        }
        for (const std::string& request : bytes)
            requests.push_back({ request });
    }
};

// 300 editors at their real pace from ten addresses, 180 of them with digits in their
// fields, on a server at its defaults, while `flood` sends from other addresses on
// threads of its own, `delay` after the editors began. One iteration runs from the
// first connection until every editor's request is stored.
void editorsBeside(
    benchmark::State& state, std::chrono::milliseconds delay, const std::function<std::size_t(uint16_t)>& flood)
{
    ensureApplication();
    constexpr int kEditors = 300;
    if (!enoughFiles(state, 8192))
        return;
    std::size_t notSplit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        if (!started(state, server))
            return;
        std::vector<std::unique_ptr<ScriptedClient>> clients;
        std::map<std::string, Submission> sent;
        for (std::size_t i = 0; i < kEditors; ++i) {
            Submission request = DigitRequest(i);
            if (i % 5 >= 3)
                request = { "Question", "ASDFGH", "Plain " + CrowdName(i), "plain@example.org", "No digits here" };
            sent[request.name] = request;
            clients.push_back(
                std::make_unique<ScriptedClient>(server.Port(), ScriptedClient::Messages(request, 500ms)));
            clients.back()->From(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % 10)));
        }
        state.ResumeTiming();

        for (auto& client : clients)
            client->Start();
        std::size_t flooded = 0;
        std::thread flooding([&] {
            std::this_thread::sleep_for(delay);
            flooded = flood(server.Port());
        });
        const bool done = QTest::qWaitFor(
            [&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->Done(); }); }, 120000);
        flooding.join();
        const bool stored = done && server.WaitForStored(kEditors + flooded, 120s);

        state.PauseTiming();
        std::size_t exact = 0;
        for (const ReceivedRequest& row : server.StoredRows()) {
            const auto found = sent.find(row.fields.name);
            if (found == sent.end())
                continue;
            if (row.split && !row.cut && !row.possiblyCut && row.fields == found->second)
                ++exact;
            else
                ++notSplit;
        }
        state.counters["editors exact"] = static_cast<double>(exact);
        state.counters["flood stored"] = static_cast<double>(flooded);
        server.Stop();
        if (!stored || exact != kEditors) {
            const std::string why = std::to_string(exact) + " of " + std::to_string(kEditors)
                + " editors stored exactly as sent, split; " + std::to_string(StoredCount(server.Database()))
                + " rows of " + std::to_string(kEditors + flooded) + " expected";
            requestMissing = true;
            state.SkipWithError(why.c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["editors not split"] = static_cast<double>(notSplit);
    state.SetItemsProcessed(state.iterations() * kEditors);
}

// Sends `burst` from each of `addresses` addresses 127.0.`net`.1 on, each on a
// thread of its own, the n-th `spacing` times n after the first. Returns how many
// requests were acknowledged.
std::size_t sendFrom(
    uint16_t port, const Burst& burst, int net, std::size_t addresses, std::chrono::milliseconds spacing)
{
    std::vector<std::thread> senders;
    std::vector<Acknowledged> done(addresses);
    for (std::size_t a = 0; a < addresses; ++a) {
        senders.emplace_back([&, a] {
            std::this_thread::sleep_for(spacing * static_cast<int64_t>(a));
            const std::string from = "127.0." + std::to_string(net) + "." + std::to_string(a + 1);
            done[a] = SendAtOnce(port, burst.requests, 120s, from.c_str());
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    std::size_t acknowledged = 0;
    for (const Acknowledged& d : done)
        acknowledged += static_cast<std::size_t>(std::count(d.begin(), d.end(), true));
    return acknowledged;
}

// Three bursts of a hundred whole 1 MB requests, half a second apart, from three
// addresses of their own: together more than the server's memory for requests
// holds, so the editors' connections also wait for memory.
void EditorsBesideOneMegabyteBursts(benchmark::State& state)
{
    const Burst burst(100, 1'000'000, "burst ");
    editorsBeside(state, 700ms, [&](uint16_t port) { return sendFrom(port, burst, 1, 3, 500ms); });
}
BENCHMARK(EditorsBesideOneMegabyteBursts)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// 3000 connections at once from twenty addresses of their own, each a small whole
// request.
void EditorsBesideABurstOfConnections(benchmark::State& state)
{
    const Burst burst(150, 20, "connection ");
    editorsBeside(state, 700ms, [&](uint16_t port) { return sendFrom(port, burst, 2, 20, 0ms); });
}
BENCHMARK(EditorsBesideABurstOfConnections)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server at its defaults. One iteration runs from the first connection until
// every acknowledged request is stored.
void CrowdWithoutPauses(benchmark::State& state)
{
    ensureApplication();
    const auto clients = static_cast<int>(state.range(0));
    const auto duration = std::chrono::seconds(state.range(1));
    if (!enoughFiles(state, static_cast<rlim_t>(clients) * 2 + 64))
        return;
    std::size_t acknowledgedCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ServerProcess server;
        if (!started(state, server))
            return;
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
