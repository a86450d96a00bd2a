#pragma once

// The large competition of the benchmarks, built in code with a fixed random sequence:
// four shooters a group, every fiftieth a leader, every seventh a youth, names with
// Windows-1252 letters. With 300 sections, 5,000 groups and 20,000 shooters it is the
// competition of the file benchmarks; printing uses it scaled down as well.
#include <random>
#include <string>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "scoring/Resultate.h"

namespace korvane::bench {

// The stored figures as the record dialogs leave them.
inline void Recompute(CKVDoc& doc) {
    for (size_t i = 0; i < doc.GruppeCount(); ++i) CalcGruppe(doc, doc.GruppeAt(i));
    for (size_t i = 0; i < doc.SektionCount(); ++i) {
        _sektion& s = doc.SektionAt(i);
        CountKursbestand(doc, s);
        CountWettkampf(doc, s);
        CalcZaehlresultate(doc, s);
        CalcSektionsresultat(doc, s);
    }
}

// The competition of the file benchmarks, scaled: four shooters a group; with 300
// sections, 5,000 groups and 20,000 shooters it is the same competition.
inline void MakeCompetition(CKVDoc& doc, int sektionen, int gruppen, int schuetzen) {
    std::mt19937 rng(1600);
    auto r = [&rng](int range) { return static_cast<int>(rng() % static_cast<unsigned>(range)); };
    const char* first[] = {"Lea",  "Nico", "J\xfcrg",  "Ren\xe9", "Chiara",
                           "Timo", "Mara", "Fl\xfcri", "Sina",    "Andrin"};
    const char* last[] = {"Br\xe4ndli", "Gfeller", "Oberholzer-M\xfcller", "K\xe4lin",
                          "Zgraggen",   "Wyss",    "Imhof & S\xf6hne",     "Arnold"};
    doc.SetNewDocumentValues(FixedClock(DateTime::Date(2024, 6, 1)));
    doc.verein = "SG Quarnholt";
    doc.datum = "8. Juni 2024";
    doc.county = "1.19.0.06";
    for (int i = 0; i < sektionen; ++i) {
        _sektion s;
        s.name = "Schiessverein Nr. " + std::to_string(i + 1);
        s.vereinsnummer = "1.19.0.06." + std::to_string(100 + i);
        s.leitername = std::string(first[r(10)]) + " " + last[r(8)];
        s.leiterstrasse = "Dorfstrasse " + std::to_string(1 + r(90));
        s.leiterort = std::to_string(1000 + r(9000)) + " Quarnholt";
        s.leitertelefon = "079 " + std::to_string(1000000 + r(8999999));
        s.leiteremail = "leitung" + std::to_string(i) + "@example.org";
        s.oppoints = r(5);
        s.fspoints = r(5);
        doc.AddSektion(s);
    }
    for (int g = 0; g < gruppen; ++g) {
        _gruppe gr;
        gr.sektion = 1 + g * sektionen / gruppen;
        gr.name = "Gruppe " + std::to_string(g % 17 + 1);
        gr.flags = g % 5 == 0 ? _gruppe::kFlagJugend : 0;
        doc.AddGruppe(gr);
    }
    for (int i = 0; i < schuetzen; ++i) {
        _schuetze s;
        s.gruppe = 1 + i / 4;
        s.sektion = doc.GruppeAt(static_cast<size_t>(s.gruppe - 1)).sektion;
        s.lizenz = 100000 + i * 7;
        s.name = last[r(8)];
        s.vorname = first[r(10)];
        s.birthdate = DateTime::Date(2005 + r(12), 1 + r(12), 1 + r(28));
        s.kurs = i % 50 == 0 ? kKursLeiter : (i % 7 == 0 ? kKursJugend : 1 + r(6));
        s.punkte = 55 + r(46);
        s.tiefschuss = r(10);
        s.flags = r(2);
        doc.AddSchuetze(s);
    }
    Recompute(doc);
}

}  // namespace korvane::bench
