// One entry of the fast entry at the 20,000-shooter competition, on the window's thread:
// the entry itself (the result written and the section and group recounted), the entry
// as one undo step, and the entry as one undo step appended to the journal. The journal's
// writer thread syncs the record; its time from the append until the record is on disk
// is told beside, as is the size of the record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BigCompetition.h"
#include "core/AppPaths.h"
#include "files/Journal.h"
#include "forms/DocumentSteps.h"
#include "forms/ResultateForm.h"

namespace {

using namespace korvane;

// The questions of a replaced result are answered Ja, as a correction is.
class YesPrompt : public UserPrompt {
public:
    PromptResult Show(const PromptMessage&) override { return {PromptAnswer::Yes, false}; }
    std::optional<std::string> Input(const InputRequest&) override { return std::nullopt; }
};

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Figures {
    double thread = 0;  // processor time of the window's thread per entry
    double wall = 0;
};
Figures gPlain, gSteps, gJournal;
std::vector<double> gDurableMs;
size_t gRecordBytes = 0;

CKVDoc& Competition() {
    static CKVDoc doc;
    static bool made = false;
    if (!made) {
        bench::MakeCompetition(doc, 300, 5000, 20000);
        made = true;
    }
    return doc;
}

// Entries of results through the form, shooter after shooter; only Speichern, the part
// the window runs when Return is pressed on the result, is timed.
void Entries(benchmark::State& state, Figures& figures, DocumentSteps* steps, Journal* journal) {
    CKVDoc& doc = Competition();
    YesPrompt prompt;
    FixedAppPaths paths("/nonexistent/");
    ResultateForm form(doc, prompt, paths, steps);
    if (steps) steps->Reset(doc);
    double thread = 0, wall = 0;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const _schuetze& s = doc.SchuetzeAt((next++ * 7919) % doc.SchuetzeCount());
        form.Korrigieren(s.id);
        form.ergebnis = std::to_string(50 + static_cast<int>((s.punkte + 7) % 50));
        state.ResumeTiming();
        const double c0 = ThreadSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        form.Speichern();
        const auto t1 = std::chrono::steady_clock::now();
        wall += std::chrono::duration<double>(t1 - t0).count();
        thread += ThreadSeconds() - c0;
        if (journal) {
            state.PauseTiming();
            journal->WaitDurable(steps->LastSeq());
            gDurableMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1)
                    .count());
            state.ResumeTiming();
        }
    }
    figures.thread = thread / static_cast<double>(state.iterations());
    figures.wall = wall / static_cast<double>(state.iterations());
}

void BM_EntryAlone(benchmark::State& state) {
    Entries(state, gPlain, nullptr, nullptr);
}

void BM_EntryAsUndoStep(benchmark::State& state) {
    DocumentSteps steps;
    Entries(state, gSteps, &steps, nullptr);
}

void BM_EntryAsJournalledStep(benchmark::State& state) {
    const std::string path = "/tmp/korvane-bench-journal-" + std::to_string(getpid());
    {
        Journal journal(path);
        DocumentSteps steps;
        steps.AttachJournal(&journal, Competition());
        Entries(state, gJournal, &steps, &journal);
        journal.Flush();
        const JournalContents read = ReadJournal(path);
        if (read.records.size() > 1) gRecordBytes = read.records.back().bytes.size();
        journal.Remove();
    }
}

BENCHMARK(BM_EntryAlone)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EntryAsUndoStep)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_EntryAsJournalledStep)->Unit(benchmark::kMicrosecond)->Iterations(300);

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gPlain.wall > 0 && gJournal.wall > 0)
        std::printf(
            "one entry at 20,000 shooters, processor time of the window's thread (wall): the "
            "entry alone %.0f us (%.0f us), as an undo step %.0f us (%.0f us), as a "
            "journalled step %.0f us (%.0f us); the journal's part %.0f us. Record %zu "
            "bytes, on disk after %.1f ms (median) / %.1f ms (99th percentile), written by "
            "the journal's thread\n",
            gPlain.thread * 1e6, gPlain.wall * 1e6, gSteps.thread * 1e6, gSteps.wall * 1e6,
            gJournal.thread * 1e6, gJournal.wall * 1e6, (gJournal.thread - gSteps.thread) * 1e6,
            gRecordBytes, Percentile(gDurableMs, 0.5), Percentile(gDurableMs, 0.99));
    return 0;
}
