#include <gtest/gtest.h>

#include <cmath>

#include "core/KVDoc.h"
#include "forms/RankingFigures.h"
#include "scoring/Ranglisten.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

// Two sections whose stored count of competitors is stale (0: both results 0.000, so the
// tie-break counts them again) and a group whose stored points are stale.
struct Stale {
    CKVDoc doc;
    int a = test::AddSektion(doc, "A");
    int b = test::AddSektion(doc, "B");
    int g = test::AddGruppe(doc, a, "G");
    Stale() {
        for (int p : {90, 80, 70, 60}) test::AddSchuetze(doc, {"N", "V", a, 1, p, 0, g});
        test::AddSchuetze(doc, {"M", "W", b, 2, 85});
        doc.FindGruppe(g)->punkte = 7;
        doc.SetModified(false);
    }
};

TEST(StoreRankingFigures, StoresWhatTheRankingsComputeAndMarksOnlyAChange) {
    Stale s;
    const uint64_t changes = s.doc.ChangeCount();
    EXPECT_TRUE(StoreRankingFigures(s.doc));
    EXPECT_TRUE(s.doc.IsModified());
    EXPECT_EQ(s.doc.ChangeCount(), changes + 1);
    EXPECT_EQ(s.doc.FindSektion(s.a)->wettkampf, 4);
    EXPECT_EQ(s.doc.FindSektion(s.b)->wettkampf, 1);
    const _gruppe& g = *s.doc.FindGruppe(s.g);
    EXPECT_EQ(g.punkte, 300);
    EXPECT_EQ(g.hoechstresultat, 90);
    EXPECT_EQ(g.viertresultat, 60);
    EXPECT_TRUE(g.vollstaendig);

    // The lists read what the document now stores.
    const Rankings r = ComputeRankings(s.doc);
    for (size_t pos = 0; pos < s.doc.SektionCount(); ++pos) {
        EXPECT_EQ(r.sektionen[pos].wettkampf, s.doc.SektionAt(pos).wettkampf);
        EXPECT_EQ(r.sektionen[pos].resultat, s.doc.SektionAt(pos).resultat);
    }
    EXPECT_EQ(r.gruppen[0], s.doc.GruppeAt(0));

    // Nothing left to store: no mark, no change.
    s.doc.SetModified(false);
    const uint64_t after = s.doc.ChangeCount();
    EXPECT_FALSE(StoreRankingFigures(s.doc));
    EXPECT_FALSE(s.doc.IsModified());
    EXPECT_EQ(s.doc.ChangeCount(), after);
}

TEST(StoreRankingFigures, AResultOfMinusZeroIsStoredAsTheRankingsComputeIt) {
    CKVDoc doc;
    const int s = test::AddSektion(doc, "S");
    doc.FindSektion(s)->resultat = -0.0;  // only from a file written elsewhere
    doc.SetModified(false);
    EXPECT_TRUE(StoreRankingFigures(doc));
    EXPECT_FALSE(std::signbit(doc.FindSektion(s)->resultat));
}

}  // namespace
}  // namespace korvane
