/*
 * Helpers that build small competitions in code. Each one fills a record, adds it to the CKVDoc
 * and returns the id the document assigns, so sections, groups and shooters can be linked by those
 * ids.
 */
#pragma once

#include <initializer_list>
#include <string>

#include "core/KVDoc.h"

namespace korvane::test {

// Small competitions built in code.
inline int AddSektion(CKVDoc& doc, const std::string& name = "S") {
    _sektion s;
    s.name = name;
    return doc.AddSektion(s);
}

inline int AddGruppe(CKVDoc& doc, int sektion, bool jugend = false) {
    _gruppe g;
    g.sektion = sektion;
    // The youth flag is the only flag set, and only when it is asked for.
    g.flags = jugend ? _gruppe::kFlagJugend : 0;
    return doc.AddGruppe(g);
}

inline int AddSchuetze(CKVDoc& doc, int sektion, int kurs, int punkte, int gruppe = 0,
                       int tiefschuss = 0, DateTime birthdate = {}, bool weiblich = false) {
    _schuetze s;
    s.sektion = sektion;
    s.kurs = kurs;
    s.punkte = punkte;
    s.gruppe = gruppe;
    s.tiefschuss = tiefschuss;
    s.birthdate = birthdate;
    // kFlagWeiblich is the only shooter flag these helpers set.
    s.flags = weiblich ? _schuetze::kFlagWeiblich : 0;
    return doc.AddSchuetze(s);
}

// Course-1 shooters of one section with the given points.
inline void AddErgebnisse(CKVDoc& doc, int sektion, std::initializer_list<int> punkte) {
    for (int p : punkte) AddSchuetze(doc, sektion, 1, p);
}

}  // namespace korvane::test
