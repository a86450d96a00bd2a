/*
 * RandomChange picks one of eleven cases with equal chance, applies that change to the document,
 * and returns the step's name. Records are added through the record builders, and are changed or
 * deleted through the document's own members. The return is empty when the chosen case found
 * nothing to act on, so callers can skip the step. Cases 2 and 3 both add a shooter, so adding
 * shooters is twice as likely as any other change.
 */
#pragma once

#include <random>
#include <string>

#include "core/KVDoc.h"
#include "scoring/Resultate.h"
#include "support/RecordBuilders.h"

namespace korvane::test {

// One random change of the kinds the window makes: records added, edited and deleted
// (with their cascades), event data, computed figures, and commands that change nothing.
inline std::string RandomChange(CKVDoc& doc, std::mt19937& rng) {
    // Gives an index from 0 to n-1; every caller checks its count first, so n is never zero here.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // Both bounds are inclusive: number(0, 1) gives 0 or 1.
    auto number = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    // Values 0 to 10; only 10 reaches the default case.
    switch (pick(11)) {
        case 0:
            AddSektion(doc, "Sektion " + std::to_string(number(1, 999)));
            return "Sektionen erfassen";
        case 1:
            if (doc.SektionCount() == 0) return "";
            AddGruppe(doc, doc.SektionAt(pick(doc.SektionCount())).id,
                      "Gruppe " + std::to_string(number(1, 999)), number(0, 1) == 1);
            return "Gruppen erfassen";
        case 2:
        case 3: {
            if (doc.SektionCount() == 0) return "";
            test::ShooterSpec spec{"Name" + std::to_string(number(1, 99)), "Vorname",
                                   doc.SektionAt(pick(doc.SektionCount())).id, number(1, 7),
                                   number(0, 100)};
            spec.birthdate = DateTime::Date(number(2005, 2014), number(1, 12), number(1, 28));
            spec.lizenz = number(1, 99999);
            AddSchuetze(doc, spec);
            return "Schützen erfassen";
        }
        case 4: {
            if (doc.SchuetzeCount() == 0) return "";
            _schuetze& s = doc.SchuetzeAt(pick(doc.SchuetzeCount()));
            s.punkte = number(0, 100);
            s.tiefschuss = number(0, 5);
            if (doc.GruppeCount() > 0) s.gruppe = doc.GruppeAt(pick(doc.GruppeCount())).id;
            // After points, low shots or group change, the section's counts and result are
            // computed again; the group's only when the shooter has one, since id 0 means none.
            CountWettkampf(doc, s.sektion);
            CalcSektionsresultat(doc, s.sektion);
            if (s.gruppe) CalcGruppe(doc, s.gruppe);
            return "Schütze bearbeiten";
        }
        case 5: {
            if (doc.SektionCount() == 0) return "";
            _sektion& s = doc.SektionAt(pick(doc.SektionCount()));
            s.kursbestand = number(0, 30);
            s.leitername = "Leiter " + std::to_string(number(1, 9));
            // Either -0.0 or a value in thousandths, e.g. 12345 gives 12.345.
            s.resultat = number(0, 1) ? -0.0 : number(0, 100000) / 1000.0;
            return "Sektion bearbeiten";
        }
        case 6:
            if (doc.SchuetzeCount() == 0) return "";
            doc.DeleteSchuetze(doc.SchuetzeAt(pick(doc.SchuetzeCount())).id);
            return "Schütze löschen";
        case 7:
            if (doc.GruppeCount() == 0) return "";
            doc.DeleteGruppe(doc.GruppeAt(pick(doc.GruppeCount())).id);
            return "Gruppe löschen";
        case 8:
            // Only one draw in four deletes, so a section and its cascade go in 1 of 44 calls.
            if (doc.SektionCount() == 0 || number(0, 3) != 0) return "";
            doc.DeleteSektion(doc.SektionAt(pick(doc.SektionCount())).id);
            return "Sektion löschen";
        case 9:
            doc.verein = "Verein " + std::to_string(number(1, 9));
            doc.kranzkurs3 = number(60, 90);
            // Days are not padded: day 7 gives "7.05.2024".
            doc.datum = std::to_string(number(1, 28)) + ".05.2024";
            return "Durchführung";
        default:
            return "Statistik";  // looks, changes nothing
    }
}

}  // namespace korvane::test
