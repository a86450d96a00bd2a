/*
 * Tests merging another computer's competition file into this one. PlaneZusammenfuehrung compares
 * sections, groups and shooters and marks each as new, equal or differing, writing nothing;
 * WendeZusammenfuehrungAn applies the plan to mine. Where both sides hold differing values the
 * record stays open until WaehleAlle picks a side, while a result present on one side only is
 * taken at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/KrvWriter.h"
#include "forms/UndoHistory.h"
#include "imports/Zusammenfuehren.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// Every spec gets first name x and course 3; punkte and gruppe default to 0.
test::ShooterSpec Spec(const char* name, int sektion, int lizenz, int punkte = 0, int gruppe = 0) {
    test::ShooterSpec s{name, "x", sektion, 3, punkte};
    s.lizenz = lizenz;
    s.gruppe = gruppe;
    return s;
}

// Mine: Horn with group Horn 1 and four shooters. Theirs (the other PC): the same
// section written otherwise, a new section, and shooters equal, new, differing and with
// results on one or both sides.
struct Files {
    CKVDoc mine, theirs;
    Files() {
        const int horn = AddSektion(mine, "Horn");
        const int g = AddGruppe(mine, horn, "Horn 1");
        AddSchuetze(mine, Spec("Aebi", horn, 1, 80, g));  // equal
        AddSchuetze(mine, Spec("Berger", horn, 2, 85));   // result conflict
        AddSchuetze(mine, Spec("Christen", horn, 3));     // result only theirs
        AddSchuetze(mine, Spec("Dubach", horn, 0));       // matched by name, course differs
        mine.SetModified(false);

        // Spaces and case differ from Horn and Horn 1, yet the plan treats both as equal.
        const int horn2 = AddSektion(theirs, "  HORN ");
        const int g2 = AddGruppe(theirs, horn2, "horn 1");
        const int neu = AddSektion(theirs, "Neue SG");
        const int gn = AddGruppe(theirs, neu, "Neu 1");
        AddSchuetze(theirs, Spec("Aebi", horn2, 1, 80, g2));
        AddSchuetze(theirs, Spec("Berger", horn2, 2, 87));
        AddSchuetze(theirs, Spec("Christen", horn2, 3, 90));
        // Dubach has licence 0 on both sides and is matched by name; only the course differs.
        test::ShooterSpec d = Spec("Dubach", horn2, 0);
        d.kurs = 4;
        AddSchuetze(theirs, d);
        AddSchuetze(theirs, Spec("Egli", neu, 5, 70, gn));
    }
};

TEST(Zusammenfuehren, PlanListsNewEqualAndDifferingRecords) {
    Files f;
    const std::string before = WriteKrvDaten(f.mine);
    const MergePlan plan = PlaneZusammenfuehrung(f.mine, f.theirs);
    // New are Neue SG, Neu 1 and Egli; equal are Horn, Horn 1 and Aebi; Berger and Dubach stay
    // open, and Christen, with a result only on their side, is taken.
    EXPECT_EQ(ZusammenfuehrungText(plan),
              "Sektion   HORN : gleich\n"
              "Sektion Neue SG: neu, übernommen\n"
              "Gruppe horn 1 (  HORN ): gleich\n"
              "Gruppe Neu 1 (Neue SG): neu, übernommen\n"
              "Schütze Aebi x (Lizenz 1): gleich\n"
              "Schütze Berger x (Lizenz 2): abweichend, nicht entschieden (Resultat auf beiden "
              "Seiten verschieden)\n"
              "  Resultat: meine 85/0, andere 87/0\n"
              "Schütze Christen x (Lizenz 3): abweichend, übernommen\n"
              "  Resultat: meine -, andere 90/0\n"
              "Schütze Dubach x: abweichend, nicht entschieden\n"
              "  Kurs: meine Kurs 3, andere Kurs 4\n"
              "Schütze Egli x (Lizenz 5): neu, übernommen\n"
              "3 neu, 3 gleich, 3 abweichend (2 offen)\n");
    EXPECT_EQ(WriteKrvDaten(f.mine), before);
}

TEST(Zusammenfuehren, KeepMineOrTakeTheirsAsOneUndoStep) {
    for (const MergeWahl wahl : {MergeWahl::Meins, MergeWahl::Ihres}) {
        SCOPED_TRACE(wahl == MergeWahl::Meins ? "mine" : "theirs");
        Files f;
        UndoHistory history;
        history.Reset(f.mine);
        const std::string before = WriteKrvDaten(f.mine);
        MergePlan plan = PlaneZusammenfuehrung(f.mine, f.theirs);
        // The choice decides Berger's result and Dubach's course; everything else comes out the
        // same for both choices.
        plan.WaehleAlle(wahl);
        EXPECT_GT(WendeZusammenfuehrungAn(f.mine, f.theirs, plan), 0);
        ASSERT_EQ(f.mine.SektionCount(), 2u);
        ASSERT_EQ(f.mine.GruppeCount(), 2u);
        ASSERT_EQ(f.mine.SchuetzeCount(), 5u);
        const _schuetze* egli = f.mine.FindSchuetzeByLizenz(5);
        // Egli points to the section and group created in mine, not to the ids of theirs.
        EXPECT_EQ(f.mine.FindSektion(egli->sektion)->name, "Neue SG");
        EXPECT_EQ(f.mine.FindGruppe(egli->gruppe)->name, "Neu 1");
        EXPECT_EQ(f.mine.FindSchuetzeByLizenz(3)->punkte, 90);  // one side only: taken
        const bool theirs = wahl == MergeWahl::Ihres;
        EXPECT_EQ(f.mine.FindSchuetzeByLizenz(2)->punkte, theirs ? 87 : 85);
        EXPECT_EQ(f.mine.SchuetzeAt(3).kurs, theirs ? 4 : 3);
        // Aebi keeps the existing group, since horn 1 matched Horn 1 and no group was added for
        // it.
        EXPECT_EQ(f.mine.FindSchuetzeByLizenz(1)->gruppe, f.mine.GruppeAt(0).id);

        ASSERT_TRUE(history.Record(f.mine, "Wettschiessen zusammenführen"));
        const std::string after = WriteKrvDaten(f.mine);
        ASSERT_TRUE(history.Undo(f.mine));
        EXPECT_EQ(WriteKrvDaten(f.mine), before);
        ASSERT_TRUE(history.Redo(f.mine));
        EXPECT_EQ(WriteKrvDaten(f.mine), after);
        // Merged again, everything is equal.
        EXPECT_EQ(PlaneZusammenfuehrung(f.mine, f.theirs).Anzahl(MergeAktion::Neu), 0);
    }
}

}  // namespace
}  // namespace korvane
