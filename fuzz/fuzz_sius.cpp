// The range's day files: the input is the day file, the start list and the corrections
// file, split at NUL bytes; they are summed for every programme and for programme 0,
// and previewed against a small competition.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "core/KVDoc.h"
#include "imports/ResultatImport.h"
#include "imports/SiusTag.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two splits give three texts: day file, start list and corrections; parts missing for lack of
    // NUL bytes are empty.
    const auto [tag, rest] =
        fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto [stl, mod] = fuzz::SplitAtNul(rest);
    CKVDoc doc;
    _sektion s;
    s.name = "Horn";
    const int sektion = doc.AddSektion(std::move(s));
    // Three shooters of section Horn with licences 1, 2 and 101; only licence 2 already has points
    // (50).
    for (int lizenz : {1, 2, 101}) {
        _schuetze r;
        r.lizenz = lizenz;
        r.sektion = sektion;
        r.punkte = lizenz == 2 ? 50 : 0;
        doc.AddSchuetze(std::move(r));
    }
    for (int programm : {-1, 0}) {
        const TagAuswertung t = WerteTagAus(tag, stl, mod, programm);
        int counted = 0;
        for (const TagSchuetze& z : t.schuetzen) {
            // Per shooter the result lies between 0 and 100 per counted shot: 10 counted shots
            // allow at most 1000.
            fuzz::Check(z.korrigiert <= z.gezaehlt, "more corrected shots than counted ones");
            fuzz::Check(z.resultat >= 0 && z.resultat <= 100 * z.gezaehlt,
                        "a result beyond the shots counted");
            fuzz::Check(fuzz::IsValidUtf8(z.name), "a start list name is no valid UTF-8");
            counted += z.gezaehlt;
        }
        int byRule = 0;
        // regelTreffer is indexed like SchussRegeln(); the hits of the counting rules must add up
        // to all shots counted over the shooters.
        for (size_t i = 0; i < t.regelTreffer.size(); ++i)
            if (SchussRegeln()[i].zaehlt) byRule += t.regelTreffer[i];
        fuzz::Check(byRule == counted, "the rule table and the sums disagree");
        ResultateVorschau v = BerechneResultateAusTag(doc, t, {{7, 101}});
        // With all confirmed, conflicts are written as well as new results, so both make up the
        // expected count.
        v.BestaetigeAlle();
        const int expected = v.Anzahl(ResultatAktion::Neu) + v.Anzahl(ResultatAktion::Konflikt);
        // Applied to a copy, so the second programme is previewed against the unchanged
        // competition.
        CKVDoc copy;
        copy.CopyCompetitionFrom(doc);
        fuzz::Check(WendeResultateAn(copy, v) == expected, "written results differ");
        fuzz::Check(fuzz::IsValidUtf8(ResultateText(v) + TagRegelnText(t)), "text no UTF-8");
    }
    return 0;
}
