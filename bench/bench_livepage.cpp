// The live page at the 20,000-shooter competition, split as the window splits it: the copy
// of the competition on the window's thread, and the worker's part (the rankings of the
// copy, the page, the write with its sync and rename). The baseline is the text of the
// recovery copy, which the window's thread makes at the same moments already.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "BigCompetition.h"
#include "core/AtomicFile.h"
#include "export/Export.h"
#include "files/KrvWriter.h"
#include "scoring/Ranglisten.h"

namespace {

using namespace korvane;
using bench::Measure;

bench::Mean gCopy, gWorker, gRecovery;
size_t gPageBytes = 0;

const CKVDoc& Competition() {
    static CKVDoc doc;
    static bool made = false;
    if (!made) {
        bench::MakeCompetition(doc, 300, 5000, 20000);
        made = true;
    }
    return doc;
}

std::string PagePath() {
    return "/tmp/korvane-bench-livepage-" + std::to_string(getpid()) + ".html";
}

void BM_CopyOnWindowThread(benchmark::State& state) {
    const CKVDoc& doc = Competition();
    Measure(state, gCopy, [&] {
        CKVDoc copy;
        copy.CopyCompetitionFrom(doc);
        benchmark::DoNotOptimize(copy.SchuetzeCount());
    });
}

void BM_PageOnWorker(benchmark::State& state) {
    const CKVDoc& doc = Competition();
    const std::string path = PagePath();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CKVDoc copy;  // the window thread's part, not counted here
        copy.CopyCompetitionFrom(doc);
        state.ResumeTiming();
        const double c0 = bench::CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (ExportLivePage(copy, ComputeRankings(copy), ExportStand::Provisorisch, std::nullopt,
                           path, FileKind::OwnFile))
            state.SkipWithError("write failed");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += bench::CpuSeconds() - c0;
    }
    gWorker.cpu = cpu / static_cast<double>(state.iterations());
    gWorker.wall = wall / static_cast<double>(state.iterations());
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) gPageBytes = static_cast<size_t>(st.st_size);
    std::remove(path.c_str());
}

void BM_RecoveryTextBaseline(benchmark::State& state) {
    const CKVDoc& doc = Competition();
    Measure(state, gRecovery, [&] { benchmark::DoNotOptimize(WriteKrvDaten(doc)); });
}

BENCHMARK(BM_CopyOnWindowThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryTextBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOnWorker)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gCopy.cpu > 0 && gRecovery.cpu > 0 && gWorker.cpu > 0)
        std::printf(
            "live page at 20,000 shooters (%zu bytes): window thread (copy) %.1f ms, ratio "
            "%.2f to the recovery copy's text (%.1f ms); worker (rankings, page, write) "
            "%.1f ms processor, %.1f ms wall\n",
            gPageBytes, gCopy.cpu * 1000, gCopy.cpu / gRecovery.cpu, gRecovery.cpu * 1000,
            gWorker.cpu * 1000, gWorker.wall * 1000);
    return 0;
}
