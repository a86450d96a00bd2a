/*
 * Checks the certificate form's summary text and print flag for several choices over one fixed
 * competition of two sections. The helpers fill only the section name or the shooter's section,
 * course and points. The rankings are computed once, and each case sets the form's wahl before
 * reading Zusammenfassung and CanPrint.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/KVDoc.h"
#include "forms/UrkundenForm.h"
#include "scoring/Ranglisten.h"

namespace korvane {
namespace {

// Returns the id the document assigns, which shooters and section choices refer to.
int AddSektion(CKVDoc& doc, const char* name) {
    _sektion s;
    s.name = name;
    return doc.AddSektion(s);
}

void AddSchuetze(CKVDoc& doc, int sektion, int kurs, int punkte) {
    _schuetze s;
    s.sektion = sektion;
    s.kurs = kurs;
    s.punkte = punkte;
    doc.AddSchuetze(s);
}

TEST(UrkundenForm, CountsTheChoiceAndPrintsOnlyWhenThereAreCertificates) {
    CKVDoc doc;
    // Au: three course-1 shooters, one youth and a leader; Bern: one course-2 shooter.
    const int au = AddSektion(doc, "Au");
    const int bern = AddSektion(doc, "Bern");
    for (const auto& [kurs, punkte] :
         {std::pair{1, 90}, {1, 80}, {1, 70}, {kKursJugend, 75}, {kKursLeiter, 99}})
        AddSchuetze(doc, au, kurs, punkte);
    AddSchuetze(doc, bern, 2, 60);
    const Rankings rankings = ComputeRankings(doc);

    UrkundenForm form(doc, rankings);
    struct Case {
        UrkundenWahl wahl;
        const char* summary;
    } cases[] = {
        {{UrkundenSatz::Alle}, "5 Urkunden auf 5 Blättern"},
        {{UrkundenSatz::Alle, 3, 0, UrkundenFormat::A5}, "5 Urkunden auf 3 Blättern"},
        {{UrkundenSatz::ErsteJeKurs, 1, 0, UrkundenFormat::A5}, "3 Urkunden auf 2 Blättern"},
        {{UrkundenSatz::ErsteJeKurs, 2}, "4 Urkunden auf 4 Blättern"},
        {{UrkundenSatz::Sektion, 3, bern}, "1 Urkunde auf 1 Blatt"},
        {{UrkundenSatz::Sektion, 3, bern + au}, "Keine Urkunden für diese Auswahl"},
    };
    for (const Case& c : cases) {
        form.wahl = c.wahl;
        EXPECT_EQ(form.Zusammenfassung(), c.summary);
        // The one summary here that starts with 'K' is the empty-choice text, so its first letter
        // tells whether printing should be allowed.
        EXPECT_EQ(form.CanPrint(), c.summary[0] != 'K') << c.summary;
    }
}

}  // namespace
}  // namespace korvane
