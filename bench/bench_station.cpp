// The stations at 20,000 shooters: three stations enter results over loopback as fast as
// they can, each entry journalled and on disk before "gespeichert". Prints the time from
// request to answer (median, 99th percentile), entries per second and the longest piece
// of work on the document's thread (the window's event loop), beside the fast entry's
// own time for one entry with its undo step.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "BigCompetition.h"
#include "core/AppPaths.h"
#include "core/UserPrompt.h"
#include "forms/DocumentSteps.h"
#include "forms/ResultateForm.h"
#include "station/http/StationServer.h"
#include "support/StationLoopback.h"

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// The document's owner that also measures each piece of work it runs.
class TimedHost : public test::ThreadStationHost {
public:
    using ThreadStationHost::ThreadStationHost;
    bool Post(std::function<void()> work) override {
        return ThreadStationHost::Post([this, work = std::move(work)] {
            const auto start = Clock::now();
            work();
            const double ms = Ms(Clock::now() - start);
            longest = std::max(longest, ms);
            total += ms;
        });
    }
    double longest = 0;  // on the host's thread
    double total = 0;
};

void ClearResults(CKVDoc& doc) {
    for (size_t i = 0; i < doc.SchuetzeCount(); ++i) {
        doc.SchuetzeAt(i).punkte = 0;
        doc.SchuetzeAt(i).tiefschuss = 0;
    }
    bench::Recompute(doc);
    doc.SetModified(false);
}

// The fast entry's boxes answered with their default, silently.
class SilentPrompt : public UserPrompt {
public:
    PromptResult Show(const PromptMessage& m) override { return {m.defaultAnswer, false}; }
    std::optional<std::string> Input(const InputRequest&) override { return std::nullopt; }
};

// One entry of the fast entry at the PC with the window's step (the undo step with the
// rankings' figures stored), for comparison.
double FastEntryMs(const std::string& folder) {
    CKVDoc doc;
    bench::MakeCompetition(doc, 300, 5000, 20000);
    ClearResults(doc);
    SilentPrompt prompt;
    FixedAppPaths paths(folder);
    DocumentSteps steps;
    steps.Reset(doc);
    ResultateForm form(doc, prompt, paths, &steps);
    form.Open();
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        const auto start = Clock::now();
        form.eingabe = std::to_string(100000 + (i * 61 % 20000) * 7);
        form.EingabeReturn();
        form.ergebnis = std::to_string(60 + i % 40);
        form.Speichern();
        times.push_back(Ms(Clock::now() - start));
    }
    return Percentile(times, 0.5);
}

int Run() {
    const std::string folder =
        (std::filesystem::temp_directory_path() / "korvane-bench-station").string() + "/";
    std::filesystem::create_directories(folder);
    CKVDoc doc;
    bench::MakeCompetition(doc, 300, 5000, 20000);
    ClearResults(doc);
    doc.SetFilePath(folder + "bench.krv");
    TimedHost host(doc, folder + "bench.krv.journal");
    SystemRandom random;
    StationService service(host, SystemClock::Instance(), random);
    StationServer server(service);
    if (!server.Start("127.0.0.1", 0).empty()) return 1;

    constexpr int kStations = 3;
    constexpr int kPerStation = 400;
    std::vector<std::unique_ptr<test::TestStation>> stations;
    for (int i = 0; i < kStations; ++i) {
        stations.push_back(std::make_unique<test::TestStation>("127.0.0.1", server.Port()));
        if (!stations.back()->Join("Tisch " + std::to_string(i + 1), service.Access().NewCode()))
            return 1;
    }
    std::vector<std::vector<double>> times(kStations);
    std::atomic<int> failed{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kStations; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerStation; ++i) {
                const int shooter = (t * kPerStation + i) * 13 % 20000;
                const auto begin = Clock::now();
                const std::string answer = stations[static_cast<size_t>(t)]->Enter(
                    100000 + shooter * 7, 60 + i % 40, false);
                times[static_cast<size_t>(t)].push_back(Ms(Clock::now() - begin));
                if (answer.find("\"gespeichert\"") == std::string::npos) ++failed;
            }
        });
    for (auto& t : threads) t.join();
    const double seconds = Ms(Clock::now() - start) / 1000.0;
    server.Stop();
    host.Stop();

    std::vector<double> all;
    for (auto& v : times) all.insert(all.end(), v.begin(), v.end());
    std::printf("stations at 20000 shooters, %d stations x %d entries (%d not saved)\n", kStations,
                kPerStation, failed.load());
    std::printf("  request -> gespeichert: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                Percentile(all, 0.5), Percentile(all, 0.99), Percentile(all, 1.0));
    std::printf("  entries per second: %.0f\n", static_cast<double>(all.size()) / seconds);
    std::printf("  work on the document's thread: longest %.2f ms, per entry %.2f ms\n",
                host.longest, host.total / static_cast<double>(all.size()));
    std::printf("  fast entry at the PC, one entry with its undo step: median %.2f ms\n",
                FastEntryMs(folder));
    std::filesystem::remove_all(folder);
    return failed.load() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace korvane

int main() {
    return korvane::Run();
}
