// The registration import of a list of 20,000 rows (read, mapped, previewed and applied
// to a competition of 100 sections), beside the master-data import of a shooter file of
// the same number of lines as the baseline. Each import must stay under one second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "imports/Anmeldungen.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"
#include "masterdata/MasterData.h"

namespace {

using namespace korvane;

constexpr int kRows = 20000;
constexpr int kSections = 100;

std::string SectionName(unsigned i) {
    return "Schützengesellschaft Vindelo " + std::to_string(i);
}

const std::string& RegistrationList() {
    static const std::string list = [] {
        std::mt19937 rng(4711);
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

void MakeSections(CKVDoc& doc) {
    doc.jahr = 2024;
    for (unsigned i = 0; i < kSections; ++i) {
        _sektion s;
        s.name = Utf8ToCp1252(SectionName(i));
        doc.AddSektion(std::move(s));
    }
}

void BM_ImportAnmeldungen20000(benchmark::State& state) {
    const std::string& list = RegistrationList();
    bench::Mean mean;
    bench::Measure(state, mean, [&] {
        CKVDoc doc;
        MakeSections(doc);
        const Tabelle t = LeseCsvTabelle(list);
        const AnmeldungenVorschau v = BerechneAnmeldungen(doc, t, RateZuordnung(t));
        if (WendeAnmeldungenAn(doc, v) != kRows) state.SkipWithError("rows refused");
    });
    state.counters["cpu_s"] = mean.cpu;
    state.counters["wall_s"] = mean.wall;
}
BENCHMARK(BM_ImportAnmeldungen20000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StammdatenBaseline20000(benchmark::State& state) {
    const std::string& file = ShooterFile();
    bench::SilentPrompt prompt;
    bench::Mean mean;
    bench::Measure(state, mean, [&] {
        CKVDoc doc;
        if (ReadStammdaten(doc, file, prompt) != kImportOk) state.SkipWithError("import failed");
    });
    state.counters["cpu_s"] = mean.cpu;
    state.counters["wall_s"] = mean.wall;
}
BENCHMARK(BM_StammdatenBaseline20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
