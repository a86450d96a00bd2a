/*
 * Each builder fills a record from its arguments, hands it to the document's matching Add member
 * and returns the id that member gives back.
 */
#pragma once

#include <string>
#include <utility>

#include "core/DateTime.h"
#include "core/KVDoc.h"

namespace korvane::test {

// Named records for tests that look at what lists and dialogs show.
inline int AddSektion(CKVDoc& doc, const std::string& name) {
    _sektion s;
    s.name = name;
    return doc.AddSektion(std::move(s));
}

inline int AddGruppe(CKVDoc& doc, int sektion, const std::string& name, bool jugend = false) {
    _gruppe g;
    g.sektion = sektion;
    g.name = name;
    // Only the youth flag can be set here; any other flag stays clear.
    g.flags = jugend ? _gruppe::kFlagJugend : 0;
    return doc.AddGruppe(std::move(g));
}

// The defaults give course 1, no group (0), no licence and a default birthdate. AddSchuetze copies
// every field unchanged.
struct ShooterSpec {
    std::string name;
    std::string vorname;
    int sektion = 0;
    int kurs = 1;
    int punkte = 0;
    int tiefschuss = 0;
    int gruppe = 0;
    int lizenz = 0;
    DateTime birthdate{};
};

inline int AddSchuetze(CKVDoc& doc, const ShooterSpec& spec) {
    _schuetze s;
    s.name = spec.name;
    s.vorname = spec.vorname;
    s.sektion = spec.sektion;
    s.kurs = spec.kurs;
    s.punkte = spec.punkte;
    s.tiefschuss = spec.tiefschuss;
    s.gruppe = spec.gruppe;
    s.lizenz = spec.lizenz;
    s.birthdate = spec.birthdate;
    return doc.AddSchuetze(std::move(s));
}

}  // namespace korvane::test
