// The registration import of a list of 20,000 rows (read, mapped, previewed and applied
// to a competition of 100 sections), and the result import of a range's day file of
// 1,000,000 shots (summed, previewed and applied to 20,000 shooters), beside the
// master-data import of a shooter file of 20,000 lines as the baseline. Each import must
// stay under one second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "imports/Anmeldungen.h"
#include "imports/ResultatImport.h"
#include "imports/SiusTag.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"
#include "masterdata/MasterData.h"

namespace {

using namespace korvane;

// kRows is both the registration list's row count and the shooter file's line count, and
// BM_ImportAnmeldungen20000 expects exactly this many rows applied.
constexpr int kRows = 20000;
// RegistrationList picks sections with r(kSections) and MakeSections adds the same 100, so every
// club named in the list exists in the competition.
constexpr int kSections = 100;

// The same text feeds the list, in UTF-8, and the competition's sections, through Utf8ToCp1252;
// indices run 0 to 99.
std::string SectionName(unsigned i) {
    return "Schützengesellschaft Vindelo " + std::to_string(i);
}

// The list is built once in a function-local static with the fixed seed 4711, so every run reads
// the same bytes; it is called before Measure, so building it is never timed.
const std::string& RegistrationList() {
    static const std::string list = [] {
        std::mt19937 rng(4711);
        // r(range) yields a value from 0 to range - 1.
        auto r = [&rng](unsigned range) { return static_cast<unsigned>(rng() % range); };
        const char* first[] = {"Anna", "Luca", "Jürg", "René", "Chiara", "Timo"};
        const char* last[] = {"Brändli", "Gfeller", "Oberholzer-Müller", "Kälin", "Wyss"};
        std::string s = "Lizenz;Name;Vorname;Geburtsdatum;Geschlecht;Verein;Kurs;Gruppe\r\n";
        char line[512];
        for (int i = 0; i < kRows; ++i) {
            const unsigned section = r(kSections);
            // A quarter of the shooters in groups of four of their section.
            const std::string group =
                i % 4 == 0 ? "Gruppe " + std::to_string(section) + "-" + std::to_string(r(10)) : "";
            // Licences run 100000 to 119999 without repeats; day 1 to 28 and month 1 to 12 keep
            // every date valid; the club name is quoted; Kurs is empty in two of three cases and
            // "3" otherwise.
            std::snprintf(line, sizeof line, "%d;%s;%s;%02u.%02u.%u;%s;\"%s\";%s;%s\r\n",
                          100000 + i, last[r(5)], first[r(6)], 1 + r(28), 1 + r(12), 1990 + r(25),
                          r(2) ? "m" : "w", SectionName(section).c_str(), r(3) ? "" : "3",
                          group.c_str());
            s += line;
        }
        return s;
    }();
    return list;
}

// Identical lines except adressnummer 100000 + i and the club number i % kSections with three
// digits, for example i = 12345 gives 1.19.0.10.045.
const std::string& ShooterFile() {
    static const std::string file = [] {
        std::string s =
            "adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;emailp;"
            "geburtsdatum;verein;kategorie;taetigkeit;jskursteilnehmer\r\n";
        char line[512];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(line, sizeof line,
                          "%d;m;Anna;Br\xe4ndli;Schuetzenmattstrasse 4;3600;Vindelo;;;;"
                          "01.02.2010;1.19.0.10.%03d;Aktiv-A G300m;;1\r\n",
                          100000 + i, i % kSections);
            s += line;
        }
        return s;
    }();
    return file;
}

// Only the sections are set up; the registration import has to create every shooter itself.
void MakeSections(CKVDoc& doc) {
    doc.jahr = 2024;
    for (unsigned i = 0; i < kSections; ++i) {
        _sektion s;
        s.name = Utf8ToCp1252(SectionName(i));
        doc.AddSektion(std::move(s));
    }
}

// Each timed run starts from a fresh competition, so no row meets an earlier registration;
// reading, guessing the column mapping, preview and apply are all inside the time.
void BM_ImportAnmeldungen20000(benchmark::State& state) {
    const std::string& list = RegistrationList();
    bench::Mean mean;
    bench::Measure(state, mean, [&] {
        CKVDoc doc;
        MakeSections(doc);
        const Tabelle t = LeseCsvTabelle(list);
        const AnmeldungenVorschau v = BerechneAnmeldungen(doc, t, RateZuordnung(t));
        // Fewer applied rows than kRows marks the run as failed.
        if (WendeAnmeldungenAn(doc, v) != kRows) state.SkipWithError("rows refused");
    });
    // The counters report the means that Measure collected.
    state.counters["cpu_s"] = mean.cpu;
    state.counters["wall_s"] = mean.wall;
}
BENCHMARK(BM_ImportAnmeldungen20000)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kShots = 1000000;
constexpr int kShooters = 20000;

// 50 shots a shooter: sighters, match shots and now and then a cross or ignored shot.
const std::string& DayFile() {
    static const std::string file = [] {
        std::mt19937 rng(815);
        std::string s;
        // About 90 bytes are reserved per shot, so the million appends do not keep regrowing the
        // buffer.
        s.reserve(static_cast<size_t>(kShots) * 90);
        char line[256];
        for (int i = 0; i < kShots; ++i) {
            // Round by round: every shooter's first five shots are sighters.
            const int start = 1 + i % kShooters;
            const int round = i / kShooters;
            // The value, 0 to 10, goes into both the whole-number field and the decimal field.
            const unsigned value = rng() % 11;
            const int kind = round < 5 ? 0 : 1;
            // Roughly one shot in 500 gets flag 2 and one in 700 gets log 10; all other shots get
            // 0 and 3.
            const int flag = rng() % 500 == 0 ? 2 : 0;
            const int log = rng() % 700 == 0 ? 10 : 3;
            std::snprintf(line, sizeof line,
                          "%d;%u;%d;12;%u.4;1234;10:15:02.31;0;-120;340;1;2.5;0;0;%d;0;%d;1;0;0;0;"
                          "%d;123456789;1;2;3;77;0\r\n",
                          start, value, kind, value, round, flag, log);
            s += line;
        }
        return s;
    }();
    return file;
}

// Start number i belongs to licence 100000 + i, the same licences the benchmark gives its
// shooters, so every start number in DayFile has a shooter.
const std::string& StartList() {
    static const std::string file = [] {
        std::string s;
        char line[256];
        for (int i = 1; i <= kShooters; ++i) {
            std::snprintf(
                line, sizeof line,
                "%d;%d;Br\xe4ndli;Anna;Br\xe4ndli Anna;SUI;JJ;;;1;%d;1;08:00;%d;1;0;0\r\n",
                100000 + i, i, i % 50, i % 50);
            s += line;
        }
        return s;
    }();
    return file;
}

// The competition is built once outside the time; each run copies it, copy included in the time,
// so results are always applied to a competition without results.
void BM_ImportTagesdatei1000000(benchmark::State& state) {
    const std::string& tag = DayFile();
    const std::string& stl = StartList();
    CKVDoc doc;
    MakeSections(doc);
    for (int i = 1; i <= kShooters; ++i) {
        _schuetze s;
        s.lizenz = 100000 + i;
        // Shooter i goes to section i % kSections, taken by position.
        s.sektion = doc.SektionAt(static_cast<size_t>(i % kSections)).id;
        s.kurs = 3;
        doc.AddSchuetze(std::move(s));
    }
    bench::Mean mean;
    bench::Measure(state, mean, [&] {
        CKVDoc copy;
        copy.CopyCompetitionFrom(doc);
        const TagAuswertung t = WerteTagAus(tag, stl, "", -1);
        const ResultateVorschau v = BerechneResultateAusTag(copy, t, {});
        // Each of the 20,000 shooters must receive a result.
        if (WendeResultateAn(copy, v) != kShooters) state.SkipWithError("results missing");
    });
    state.counters["cpu_s"] = mean.cpu;
    state.counters["wall_s"] = mean.wall;
    state.counters["file_MB"] = static_cast<double>(tag.size()) / 1048576.0;
}
BENCHMARK(BM_ImportTagesdatei1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StammdatenBaseline20000(benchmark::State& state) {
    const std::string& file = ShooterFile();
    bench::SilentPrompt prompt;
    bench::Mean mean;
    bench::Measure(state, mean, [&] {
        CKVDoc doc;
        // Each run reads into a fresh document, so no line ever meets an earlier record.
        if (ReadStammdaten(doc, file, prompt) != kImportOk) state.SkipWithError("import failed");
    });
    state.counters["cpu_s"] = mean.cpu;
    state.counters["wall_s"] = mean.wall;
}
BENCHMARK(BM_StammdatenBaseline20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
