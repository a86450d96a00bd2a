/*
 * Checks the participant and award statistics counted from a document: rows 0 to 5 stand for
 * courses 1 to 6, plus a total row. Each row has a count and a percentage for all shooters, then
 * for two groups split by the female flag. CountStatistik fills a Statistik, either from the
 * document alone or by walking an individual order. TeilnehmerZellen and AuszeichnungenZellen turn
 * one row of it into display texts.
 */
#include <gtest/gtest.h>

#include "DocBuilder.h"
#include "scoring/Ranglisten.h"
#include "scoring/Statistik.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;
using Zellen = StatistikZellen;

// Course 1: three participants, one female; two awards, one female. Course 2: one
// participant without award. Shooters outside courses 1 to 6 change nothing.
CKVDoc Beispiel() {
    // With a course limit of 75, the scores 80 and 90 in course 1 earn an award and 60 does not;
    // the 70 in course 2 also falls short.
    CKVDoc doc;  // kranzkurs1 75, kranzkurs2 75
    int sek = AddSektion(doc);
    AddSchuetze(doc, sek, 1, 80, 0, 0, {}, true);
    AddSchuetze(doc, sek, 1, 90);
    AddSchuetze(doc, sek, 1, 60);
    AddSchuetze(doc, sek, 2, 70);
    // Course 0 and the youth and leader codes lie outside courses 1 to 6, so their 99 points and
    // female flags count nowhere.
    AddSchuetze(doc, sek, 0, 99, 0, 0, {}, true);
    AddSchuetze(doc, sek, kKursJugend, 99, 0, 0, {}, true);
    AddSchuetze(doc, sek, kKursLeiter, 99);
    return doc;
}

TEST(Statistik, CellTextsOfBothTables) {
    CKVDoc doc = Beispiel();
    Statistik s = CountStatistik(doc);
    // N counts the four shooters in courses 1 and 2, and F counts the single flagged one.
    EXPECT_EQ(s.N(), 4);
    EXPECT_EQ(s.F(), 1);

    // Participant shares are taken of N: 3 of 4 gives 75.00 % and 2 of 4 gives 50.00 %.
    EXPECT_EQ(TeilnehmerZellen(s, 0), (Zellen{"3", "75.00 %", "2", "50.00 %", "1", "25.00 %"}));
    EXPECT_EQ(TeilnehmerZellen(s, 1), (Zellen{"1", "25.00 %", "1", "25.00 %", "0", "0.00 %"}));
    EXPECT_EQ(TeilnehmerZellen(s, kStatistikTotal),
              (Zellen{"4", "100.00 %", "3", "75.00 %", "1", "25.00 %"}));
    // Award shares are taken of the row's own participants: 2 of 3 gives 66.67 % and 1 of 3 gives
    // 33.33 %, while the total row divides 2 awards by 4.
    EXPECT_EQ(AuszeichnungenZellen(s, 0), (Zellen{"2", "66.67 %", "1", "33.33 %", "1", "33.33 %"}));
    EXPECT_EQ(AuszeichnungenZellen(s, 1), (Zellen{"0", "0.00 %", "0", "0.00 %", "0", "0.00 %"}));
    EXPECT_EQ(AuszeichnungenZellen(s, kStatistikTotal),
              (Zellen{"2", "50.00 %", "1", "25.00 %", "1", "25.00 %"}));

    // A course without participants: 0 and 0.00 % in both tables.
    const Zellen leer{"0", "0.00 %", "0", "0.00 %", "0", "0.00 %"};
    for (int row = 2; row < 6; ++row) {
        EXPECT_EQ(TeilnehmerZellen(s, row), leer) << row;
        EXPECT_EQ(AuszeichnungenZellen(s, row), leer) << row;
    }
    EXPECT_EQ(StatistikZeilenText(0), "Kurs 1");
    EXPECT_EQ(StatistikZeilenText(5), "Kurs 6");
    EXPECT_EQ(StatistikZeilenText(kStatistikTotal), "Total");
}

TEST(Statistik, NoParticipantsShowTheFixedTotalShareOnly) {
    CKVDoc doc;
    int sek = AddSektion(doc);
    AddSchuetze(doc, sek, kKursJugend, 90);
    Statistik s = CountStatistik(doc);
    // With N at zero the participant total still shows 100.00 %, while every other share reads
    // 0.00 %.
    EXPECT_EQ(TeilnehmerZellen(s, kStatistikTotal),
              (Zellen{"0", "100.00 %", "0", "0.00 %", "0", "0.00 %"}));
    EXPECT_EQ(AuszeichnungenZellen(s, kStatistikTotal),
              (Zellen{"0", "0.00 %", "0", "0.00 %", "0", "0.00 %"}));
}

TEST(Statistik, TheIndividualOrderCountsTheSameShooters) {
    CKVDoc doc = Beispiel();
    // Both ways of counting must reach the same four tallies.
    Statistik ausOrder = CountStatistik(doc, EinzelOrder(doc, false));
    Statistik ausListe = CountStatistik(doc);
    EXPECT_EQ(ausOrder.n, ausListe.n);
    EXPECT_EQ(ausOrder.f, ausListe.f);
    EXPECT_EQ(ausOrder.a, ausListe.a);
    EXPECT_EQ(ausOrder.af, ausListe.af);
}

}  // namespace
}  // namespace korvane
