// Loading and saving a large competition: 300 sections, 5,000 groups, 20,000
// shooters. Loading (read, parse, fill the document) is measured next to a bare expat
// parse of the same bytes with empty handlers, in turns (the goal: 1.2 times the bare
// parse, fastest runs compared), saving next to loading, and the peak memory of a load
// (in a fresh child process) next to three times the file size plus 30 MB. The summary
// after the benchmarks prints each figure beside its goal or limit.
//
// `bench_files --write-example PATH` writes the example competition of examples/
// instead (through the program's own save); `--write-large PATH` writes the large
// competition for profiling.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BigCompetition.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "files/DocumentFiles.h"
#include "files/KrvWriter.h"
#include "files/RecoveryStore.h"
#include "scoring/Resultate.h"

namespace {

using namespace korvane;
using bench::Mean;
using bench::Measure;
using bench::SilentPrompt;

// Builds the full-size competition that every large-file benchmark and `--write-large` share.
void MakeLarge(CKVDoc& doc) {
    bench::MakeCompetition(doc, 300, 5000, 20000);
}

// TMPDIR is used when it is set and not empty, otherwise /tmp. Example:
// "/tmp/korvane-bench-4321-large.krv".
std::string TempPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane-bench-" + std::to_string(getpid()) +
           "-" + name;
}

// On the first call the file is written once, straight from WriteKrvDaten into the stream rather
// than through SaveFile. Every later call returns the same path. PrintMemory also calls it, so the
// file exists even when a filter runs none of the benchmarks; main removes it at the end.
const std::string& LargeFile() {
    static const std::string path = [] {
        CKVDoc doc;
        MakeLarge(doc);
        std::string p = TempPath("large.krv");
        std::ofstream(p, std::ios::binary) << WriteKrvDaten(doc);
        return p;
    }();
    return path;
}

// Reads the whole file into one string, opened in binary mode so no bytes are translated.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Measure fills these only when their benchmark runs. Until then cpu stays 0, which main uses to
// skip a summary line.
Mean gBare, gBareChunked, gLoad, gSave;

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

// Expat with empty handlers over text already in memory.
void BareParseOnce(const std::string& text, size_t piece) {
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetElementHandler(p, NoStart, NoEnd);
    XML_SetCharacterDataHandler(p, NoText);
    for (size_t at = 0; at < text.size(); at += piece) {
        size_t n = std::min(piece, text.size() - at);
        benchmark::DoNotOptimize(XML_Parse(p, text.data() + at, static_cast<int>(n), XML_FALSE));
    }
    XML_ParserFree(p);
}

// The whole text in one call, and in pieces of 1 MiB as the loader feeds it.
void BareParse(benchmark::State& state, Mean& mean, size_t piece) {
    // The file is read before Measure, so only parsing is timed. Bytes processed is iterations ×
    // text size.
    std::string text = ReadAll(LargeFile());
    Measure(state, mean, [&] { BareParseOnce(text, piece); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_BareExpatParse(benchmark::State& state) {
    BareParse(state, gBare, SIZE_MAX);
}

void BM_BareExpatParseInPieces(benchmark::State& state) {
    BareParse(state, gBareChunked, 1 << 20);
}

// One document and context are reused, and each LoadFile fills the same document again. The
// counter reports the shooter count after the last load, 20,000 when it succeeded.
void BM_LoadFile(benchmark::State& state) {
    const std::string& path = LargeFile();
    CKVDoc doc;
    SilentPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    Measure(state, gLoad, [&] {
        if (!LoadFile(context, path)) state.SkipWithError("load failed");
    });
    state.counters["shooters"] = static_cast<double>(doc.SchuetzeCount());
}

// The load against the bare parse in turns, so that both meet the same load on the
// shared machine: the fastest run of each (processor and wall time), the bare parse
// the faster of its two forms.
struct Fastest {
    // The minimums start at 1e30, so the first timed run always sets them. rounds counts every run
    // recorded.
    double cpu = 1e30;
    double wall = 1e30;
    int rounds = 0;
};
Fastest gLoadFastest, gBareFastest;

template <typename Body>
void TimeOnce(Fastest& fastest, Body body) {
    double c0 = bench::CpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    body();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fastest.cpu = std::min(fastest.cpu, bench::CpuSeconds() - c0);
    fastest.wall = std::min(fastest.wall, wall);
    ++fastest.rounds;
}

// Each iteration times the whole-text parse, the piecewise parse and the load, in that order. Both
// bare forms feed gBareFastest, whose minimum is therefore the faster form. With 15 iterations
// gBareFastest records 30 runs and gLoadFastest 15; main prints the load's count.
void BM_LoadAgainstBareParse(benchmark::State& state) {
    const std::string& path = LargeFile();
    const std::string text = ReadAll(path);
    CKVDoc doc;
    SilentPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    for (auto _ : state) {
        TimeOnce(gBareFastest, [&] { BareParseOnce(text, SIZE_MAX); });
        TimeOnce(gBareFastest, [&] { BareParseOnce(text, 1 << 20); });
        TimeOnce(gLoadFastest, [&] {
            if (!LoadFile(context, path)) state.SkipWithError("load failed");
        });
    }
}

// The load happens before Measure, and SetFilePath sends every save to a separate file, which is
// removed afterwards. Only SaveFile is timed, including its write to disk.
void BM_SaveFile(benchmark::State& state) {
    CKVDoc doc;
    SilentPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    if (!LoadFile(context, LargeFile())) state.SkipWithError("load failed");
    std::string out = TempPath("saved.krv");
    doc.SetFilePath(out);
    Measure(state, gSave, [&] {
        if (!SaveFile(context)) state.SkipWithError("save failed");
    });
    std::remove(out.c_str());
}

// Only the in-memory text is produced, with no file written, to separate generating the text from
// writing it.
void BM_WriteKrvDatenOnly(benchmark::State& state) {
    CKVDoc doc;
    SilentPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    if (!LoadFile(context, LargeFile())) state.SkipWithError("load failed");
    for (auto _ : state) benchmark::DoNotOptimize(WriteKrvDaten(doc));
}

// The recovery copy of a district competition of 600 shooters: the text is made on the
// window's thread, the write with its syncs runs on a worker.
void MakeDistrict(CKVDoc& doc) {
    // 30 sections, 150 groups, 600 shooters: one fiftieth, a twenty-fifth and a thirtieth of the
    // large competition.
    bench::MakeCompetition(doc, 30, 150, 600);
}

// The text is made once per iteration from the same document, the part of a recovery copy done on
// the window's thread.
void BM_RecoveryText600(benchmark::State& state) {
    CKVDoc doc;
    MakeDistrict(doc);
    for (auto _ : state) benchmark::DoNotOptimize(WriteKrvDaten(doc));
}

// The snapshot text is built once, outside the loop, so only store.Write is timed. A nonzero
// return counts as failure. The bytes counter reports the text size, and Remove cleans up the
// store's files afterwards.
void BM_RecoveryWrite600(benchmark::State& state) {
    CKVDoc doc;
    MakeDistrict(doc);
    const std::string folder = TempPath("recovery/");
    RecoveryStore store(folder);
    RecoverySnapshot snapshot{WriteKrvDaten(doc), "/home/user/wettkampf.krv", {}};
    for (auto _ : state)
        if (store.Write(snapshot) != 0) state.SkipWithError("write failed");
    state.counters["bytes"] = static_cast<double>(snapshot.text.size());
    store.Remove();
}

BENCHMARK(BM_RecoveryText600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryWrite600)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BareExpatParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareExpatParseInPieces)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A fixed 15 rounds replaces MinTime, so the number of interleaved runs behind the fastest figures
// is known.
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteKrvDatenOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// rfind at position 0 tests whether the line starts with the field. atol then skips the spaces and
// stops at " kB". Example: "VmHWM:   123456 kB" gives 123456. -1 means the field was not found.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// In a fresh process: one load; prints the resident size before and the peak after.
int LoadPeakChild(const char* path) {
    long before = StatusKb("VmRSS:");
    CKVDoc doc;
    SilentPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    bool ok = LoadFile(context, path);
    std::printf("%ld %ld %d\n", before, StatusKb("VmHWM:"), ok ? 1 : 0);
    return ok ? 0 : 1;
}

// Runs this same executable with --load-peak and reads its one output line through a pipe. Both
// paths are wrapped in single quotes for the shell.
void PrintMemory() {
    char self[4096];
    // readlink does not add a terminating null. Reading at most size − 1 bytes leaves room for the
    // one set below.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    self[n] = '\0';
    std::string command = std::string("'") + self + "' --load-peak '" + LargeFile() + "'";
    FILE* p = popen(command.c_str(), "r");
    long before = 0, peak = 0;
    int ok = 0;
    // A missing pipe, fewer than three numbers or a failed load in the child all end with the same
    // message.
    if (!p || std::fscanf(p, "%ld %ld %d", &before, &peak, &ok) != 3 || !ok) {
        std::printf("memory: the load in a child process failed\n");
        if (p) pclose(p);
        return;
    }
    pclose(p);
    std::ifstream f(LargeFile(), std::ios::binary | std::ios::ate);
    // File size in MiB from the end position. Example: a 40 MiB file gives a limit of 3 × 40 + 30
    // = 150 MB.
    double fileMb = static_cast<double>(f.tellg()) / 1048576.0;
    double limitMb = 3 * fileMb + 30;
    std::printf(
        "memory: file %.1f MB; load peak %.1f MB above the %.1f MB before it "
        "(%.1f MB in all); limit 3 x file + 30 MB = %.1f MB\n",
        fileMb, (peak - before) / 1024.0, before / 1024.0, peak / 1024.0, limitMb);
}

// A small competition of one district: four sections, their groups, youth shooters
// and course leaders, written by the program's own save.
int WriteExample(const char* path) {
    // The process time zone is fixed before any date is made, so local-time conversions while
    // building and saving use the same zone on every machine.
    setenv("TZ", "Europe/Zurich", 1);
    tzset();
    CKVDoc doc;
    doc.SetNewDocumentValues(FixedClock(DateTime::Date(2024, 6, 1)));
    doc.verein = "Sch\xfctzengesellschaft Selmig";
    doc.datum = "Samstag, 8. Juni 2024";
    doc.jahr = 2024;
    doc.county = "1.19.0.05";

    struct Section {
        const char* name;
        const char* number;
        const char* leader;
        const char* street;
        const char* town;
        const char* phone;
        const char* email;
    } sections[] = {
        {"SG Selmig", "1.19.0.05.012", "Ruedi Baumgartner", "M\xfchlegasse 4", "4712 Selmig",
         "061 555 01 12", "ruedi.baumgartner@example.org"},
        {"Feldsch\xfctzen Brovan", "1.19.0.05.020", "Monika Frei", "Kirchweg 11", "4710 Brovan",
         "061 555 20 20", "m.frei@example.org"},
        {"SV Oberdorf", "1.19.0.05.031", "Peter Hug", "Oberdorfstrasse 2", "4715 Oberdorf",
         "061 555 31 31", "peter.hug@example.org"},
        {"Sch\xfctzen Rainhalde", "1.19.0.05.044", "Claudia Imfeld", "Rainweg 7", "4718 Rainhalde",
         "061 555 44 44", "imfeld@example.org"},
    };
    for (const auto& s : sections) {
        _sektion r;
        r.name = s.name;
        r.vereinsnummer = s.number;
        r.leitername = s.leader;
        r.leiterstrasse = s.street;
        r.leiterort = s.town;
        r.leitertelefon = s.phone;
        r.leiteremail = s.email;
        doc.AddSektion(r);
    }
    // sektion is the 1-based position in the sections table above. The groups get 1-based numbers
    // in this order, and the shooters' gruppe values below refer to them.
    struct Group {
        int sektion;
        const char* name;
        bool jugend;
    } groups[] = {
        {1, "Selmig 1", false}, {1, "Selmig Jugend", true}, {2, "Brovan 1", false},
        {2, "Brovan 2", false}, {3, "Oberdorf", false},     {4, "Rainhalde Jugend", true},
    };
    for (const auto& g : groups) {
        _gruppe r;
        r.sektion = g.sektion;
        r.name = g.name;
        r.flags = g.jugend ? _gruppe::kFlagJugend : 0;
        doc.AddGruppe(r);
    }
    struct Shooter {
        int sektion, gruppe, lizenz;
        const char *name, *vorname;
        int year, month, day, kurs, punkte, tiefschuss;
        bool weiblich;
    } shooters[] = {
        {1, 1, 210311, "Baumgartner", "Lars", 2007, 3, 14, 3, 84, 6, false},
        {1, 1, 210318, "M\xfcller", "Jana", 2008, 11, 2, 2, 79, 4, true},
        {1, 1, 210325, "Stocker", "Nico", 2006, 7, 21, 4, 88, 8, false},
        {1, 1, 210332, "Wyss", "Lea", 2009, 1, 30, 1, 71, 3, true},
        {1, 2, 210339, "K\xe4lin", "Timo", 2011, 5, 9, 7, 76, 5, false},
        {1, 2, 210346, "Arnold", "Mara", 2012, 9, 17, 7, 69, 2, true},
        {1, 2, 210353, "Zgraggen", "Andrin", 2011, 12, 1, 7, 80, 7, false},
        {1, 0, 210360, "Frei", "Selina", 2007, 6, 5, 5, 0, 0, true},
        {1, 0, 200104, "Baumgartner", "Ruedi", 1968, 4, 22, 10, 91, 9, false},
        {2, 3, 220411, "Gfeller", "Reto", 2006, 2, 11, 4, 90, 9, false},
        {2, 3, 220418, "Oberholzer", "Nina", 2007, 8, 8, 3, 82, 5, true},
        {2, 3, 220425, "Imhof", "Jonas", 2008, 4, 19, 2, 77, 4, false},
        {2, 3, 220432, "Br\xe4ndli", "Sara", 2006, 10, 27, 5, 86, 6, true},
        {2, 4, 220439, "Hug", "Simon", 2009, 3, 3, 1, 66, 1, false},
        {2, 4, 220446, "Rohner", "Alina", 2008, 12, 24, 2, 74, 3, true},
        {2, 4, 220453, "Schmid", "Fabio", 2007, 7, 7, 3, 81, 5, false},
        {2, 0, 220460, "Egli", "Laura", 2010, 2, 14, 7, 72, 4, true},
        {2, 0, 200211, "Frei", "Monika", 1975, 9, 12, 10, 88, 7, true},
        {3, 5, 230511, "Tanner", "Luca", 2006, 5, 30, 5, 93, 9, false},
        {3, 5, 230518, "Meier", "Chiara", 2007, 1, 18, 4, 85, 6, true},
        {3, 5, 230525, "Ren\xe9", "Yves", 2008, 6, 25, 3, 78, 5, false},
        {3, 5, 230532, "Bachmann", "Elin", 2009, 9, 9, 2, 75, 4, true},
        {3, 0, 230539, "Keller", "Jan", 2010, 11, 11, 1, 63, 2, false},
        {3, 0, 200318, "Hug", "Peter", 1961, 12, 3, 10, 86, 8, false},
        {4, 6, 240611,
         "Fl\xfc"
         "ckiger",
         "Noah", 2011, 4, 4, 7, 78, 6, false},
        {4, 6, 240618, "Ammann", "Lina", 2012, 2, 29, 7, 74, 5, true},
        {4, 6, 240625, "Roth", "Elias", 2011, 8, 16, 7, 70, 3, false},
        {4, 0, 240632, "Steiner", "Julia", 2007, 5, 5, 4, 80, 6, true},
        {4, 0, 240639, "Graf", "Matteo", 2008, 10, 10, 3, 73, 3, false},
        {4, 0, 200425, "Imfeld", "Claudia", 1980, 7, 1, 10, 89, 8, true},
    };
    for (const auto& s : shooters) {
        _schuetze r;
        r.sektion = s.sektion;
        r.gruppe = s.gruppe;
        r.lizenz = s.lizenz;
        r.name = s.name;
        r.vorname = s.vorname;
        r.birthdate = DateTime::Date(s.year, s.month, s.day);
        r.kurs = s.kurs;
        r.punkte = s.punkte;
        r.tiefschuss = s.tiefschuss;
        // The two flags are combined: kFlagWeiblich from the table, and kFlagU15 only when the
        // course equals kKursJugend.
        r.flags = (s.weiblich ? _schuetze::kFlagWeiblich : 0) |
                  (s.kurs == kKursJugend ? _schuetze::kFlagU15 : 0);
        doc.AddSchuetze(r);
    }
    // The stored figures are computed as the record dialogs would leave them before the save
    // writes them.
    bench::Recompute(doc);

    SilentPrompt prompt;
    FileContext context{doc, prompt, SystemClock::Instance()};
    // SaveFile writes to the document's file path, so the path is set first.
    doc.SetFilePath(path);
    if (!SaveFile(context)) {
        std::fprintf(stderr, "bench_files: cannot write %s\n", path);
        return 1;
    }
    std::printf("wrote %s: %zu sections, %zu groups, %zu shooters\n", path, doc.SektionCount(),
                doc.GruppeCount(), doc.SchuetzeCount());
    return 0;
}

}  // namespace

// Each alternate mode needs exactly one argument after the option. --load-peak is how PrintMemory
// starts its child. --write-large writes the raw text without SaveFile.
int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--write-example")) return WriteExample(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "--load-peak")) return LoadPeakChild(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "--write-large")) {
        CKVDoc doc;
        MakeLarge(doc);
        std::ofstream(argv[2], std::ios::binary) << WriteKrvDaten(doc);
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // rounds is above zero only when BM_LoadAgainstBareParse ran, for example when it was not
    // filtered out.
    if (gLoadFastest.rounds > 0) {
        // -1 stays as the printed value if getloadavg fails.
        double loadavg[1] = {-1};
        getloadavg(loadavg, 1);
        std::printf(
            "load: %.1f ms, bare expat parse %.1f ms, ratio %.2f (goal 1.2) [processor time, "
            "fastest of %d interleaved runs each, load average %.2f]\n",
            gLoadFastest.cpu * 1000, gBareFastest.cpu * 1000, gLoadFastest.cpu / gBareFastest.cpu,
            gLoadFastest.rounds, loadavg[0]);
        std::printf("load: %.1f ms, bare expat parse %.1f ms, ratio %.2f [wall time]\n",
                    gLoadFastest.wall * 1000, gBareFastest.wall * 1000,
                    gLoadFastest.wall / gBareFastest.wall);
    }
    // Both means are nonzero only when the load and save benchmarks both ran, which also keeps the
    // ratio from dividing by zero.
    if (gLoad.cpu > 0 && gSave.cpu > 0) {
        std::printf("save: %.1f ms, load %.1f ms, ratio %.2f (limit 2) [processor time]\n",
                    gSave.cpu * 1000, gLoad.cpu * 1000, gSave.cpu / gLoad.cpu);
        std::printf("save: %.1f ms, load %.1f ms, ratio %.2f (limit 2) [wall time, with fsync]\n",
                    gSave.wall * 1000, gLoad.wall * 1000, gSave.wall / gLoad.wall);
    }
    // PrintMemory runs before the removal because the child process loads the large file.
    PrintMemory();
    std::remove(LargeFile().c_str());
    return 0;
}
