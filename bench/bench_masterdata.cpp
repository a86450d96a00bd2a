// Importing a national shooter file: 100,000 lines, 50,000 persons with two memberships
// each. The import is measured next to splitting the same buffer into lines and fields
// alone; "ratio" is import time over split time from the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "masterdata/CsvText.h"
#include "masterdata/MasterData.h"

namespace {

using namespace korvane;
using bench::SilentPrompt;

// 50,000 numbers (100000, 100007, and so on up to 449993) are shuffled and written twice, so each
// adressnummer is on two lines; pass 1 adds "Kassier" and a final 1, and the random fields differ
// between the passes.
const std::string& ShooterFile() {
    static const std::string file = [] {
        std::mt19937 rng(4711);
        const char* first[] = {"Anna", "Luca", "J\xfcrg", "Ren\xe9", "Chiara", "Timo"};
        const char* last[] = {"Br\xe4ndli", "Gfeller",  "Oberholzer-M\xfcller",
                              "K\xe4lin",   "Zgraggen", "Wyss"};
        std::string s =
            "adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;emailp;"
            "geburtsdatum;verein;kategorie;taetigkeit;jskursteilnehmer\r\n";
        auto r = [&rng](unsigned range) { return static_cast<unsigned>(rng() % range); };
        char line[512];
        std::vector<int> numbers(50000);
        for (int i = 0; i < 50000; ++i) numbers[i] = 100000 + i * 7;
        // The shuffle keeps the file from being sorted by adressnummer.
        std::shuffle(numbers.begin(), numbers.end(), rng);
        for (int pass = 0; pass < 2; ++pass) {
            for (int n : numbers) {
                std::snprintf(line, sizeof line,
                              "%d;%s;%s;%s;Schuetzenmattstrasse %u;%u;Vindelo am See;044 %06u;"
                              "079 %06u;vorname.nachname%u@example.org;%02u.%02u.%u;"
                              "1.19.0.10.%03u;Aktiv-A G300m;%s;%d\r\n",
                              n, r(3) ? "m" : "w", first[r(6)], last[r(6)], r(90), 1000 + r(9000),
                              r(1000000), r(1000000), r(1000), 1 + r(28), 1 + r(12), 1950 + r(60),
                              r(200), pass ? "Kassier" : "", pass);
                s += line;
            }
        }
        return s;
    }();
    return file;
}

// Thread CPU time: the build machine is shared, and waiting for a core is no cost of
// the import.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Walks the buffer with NextLine, splits each line with SplitFields and adds up the field counts;
// DoNotOptimize keeps that sum alive so the loop is not dropped.
double SplitOnceMs(const std::string& file) {
    double start = CpuMs();
    std::string_view rest = file;
    std::vector<std::string_view> fields;
    size_t total = 0;
    while (!rest.empty()) {
        SplitFields(NextLine(rest), fields, 16);
        total += fields.size();
    }
    benchmark::DoNotOptimize(total);
    return CpuMs() - start;
}

void BM_SplitLinesAndFields(benchmark::State& state) {
    const std::string& file = ShooterFile();
    for (auto _ : state) SplitOnceMs(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_SplitLinesAndFields)->Unit(benchmark::kMillisecond);

void BM_ReadStammdaten(benchmark::State& state) {
    const std::string& file = ShooterFile();
    SilentPrompt prompt;
    // Both times keep the minimum over the iterations; 1e9 lets the first measurement replace
    // them.
    double splitMs = 1e9;
    double importMs = 1e9;
    size_t heldBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The split is timed inside the paused part of the same iteration, so "ratio" compares two
        // figures from the same run.
        splitMs = std::min(splitMs, SplitOnceMs(file));
        auto doc = std::make_unique<CKVDoc>();
        // The allocator's count of bytes in use before the import, taken once more before
        // doc.reset(), gives the bytes the records hold.
        size_t before = mallinfo2().uordblks;
        state.ResumeTiming();

        double start = CpuMs();
        int code = ReadStammdaten(*doc, file, prompt);
        importMs = std::min(importMs, CpuMs() - start);

        state.PauseTiming();
        // 100,000 lines must give 50,000 master records, one for each person with two lines.
        if (code != kImportOk || doc->Stammdaten().size() != 50000)
            state.SkipWithError("import result differs");
        heldBytes = mallinfo2().uordblks - before;
        doc.reset();
        state.ResumeTiming();
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["split_ms"] = splitMs;
    state.counters["import_ms"] = importMs;
    state.counters["ratio"] = importMs / splitMs;
    state.counters["file_MB"] = file.size() / 1048576.0;
    state.counters["records_MB"] = heldBytes / 1048576.0;
    // On Linux ru_maxrss is given in kilobytes, so dividing by 1024 gives megabytes.
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_ReadStammdaten)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
