/*
 * Checks the per-record operations of Resultate one by one: the counting results per county rule,
 * the course and competitor counts, the section dividend and stored result, the group sums and
 * completeness, and the Kranz threshold. Each case builds a fresh CKVDoc with the DocBuilder
 * helpers and sets the stored counts by hand where an operation reads them. It then checks the
 * return value, the fields written back and whether the document was marked modified. The marking
 * rules differ: counts mark on every call, section results mark on a change or when there are no
 * competitors, and groups mark only when one of the five values changes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "DocBuilder.h"
#include "core/District.h"
#include "scoring/Resultate.h"

namespace korvane {
namespace {

using test::AddErgebnisse;
using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// One row of the counting-results table: county code, course size, competitor count and the
// expected counting results.
struct ZaehlCase {
    const char* county;
    int kursbestand;
    int wettkampf;
    int expected;
};

TEST(Zaehlresultate, FollowTheDistrictRules) {
    const ZaehlCase cases[] = {
        // Vindelo: competitors scaled by the participation rate, at least 4.
        {kCountyVindelo, 10, 9, 5},    // rate 0.9: trunc(9 * 0.6)
        {kCountyVindelo, 10, 5, 5},    // rate 0.5: all competitors
        {kCountyVindelo, 10, 3, 4},    // minimum
        {kCountyVindelo, 20, 20, 10},  // rate 1.0
        {kCountyVindelo, 100, 91, 45},
        {kCountyVindelo, 100, 90, 54},
        {kCountyVindelo, 100, 81, 48},
        {kCountyVindelo, 100, 71, 49},
        {kCountyVindelo, 100, 61, 48},
        {kCountyVindelo, 100, 51, 45},
        {kCountyVindelo, 100, 50, 50},
        // Quarnholt: course size by steps of five, no minimum.
        {kCountyQuarnholt, 3, 0, 3},
        {kCountyQuarnholt, 5, 5, 5},
        {kCountyQuarnholt, 6, 5, 5},
        {kCountyQuarnholt, 8, 0, 7},
        {kCountyQuarnholt, 12, 0, 10},
        {kCountyQuarnholt, 20, 0, 17},
        {kCountyQuarnholt, 25, 0, 21},
        {kCountyQuarnholt, 30, 0, 25},
        {kCountyQuarnholt, 35, 0, 29},
        {kCountyQuarnholt, 36, 0, 29},
        {kCountyQuarnholt, 40, 0, 33},
        // Brovan/Selmig and every other code: half the competitors, at least 4.
        {kCountyBrovanSelmig, 20, 9, 4},
        {kCountyBrovanSelmig, 20, 11, 5},
        {"", 20, 11, 5},
        {"9.99", 30, 20, 10},
    };
    // With course size 100 the Vindelo rows show the scaling falling as the rate rises: 90
    // competitors give 54, which is trunc of 90 × 0.6, but 91 give only 45. Brovan/Selmig
    // truncates half of 11 to 5, and the empty and unknown codes follow that rule.
    for (const auto& c : cases) {
        CKVDoc doc;
        doc.county = c.county;
        int id = AddSektion(doc);
        _sektion& s = *doc.FindSektion(id);
        s.kursbestand = c.kursbestand;
        s.wettkampf = c.wettkampf;
        EXPECT_EQ(CalcZaehlresultate(doc, id), c.expected)
            << c.county << " k=" << c.kursbestand << " w=" << c.wettkampf;
        // The value returned is also stored in the section.
        EXPECT_EQ(s.zaehlresultate, c.expected);
    }
}

TEST(Zaehlresultate, StoreAndMarkOnlyWhenChanged) {
    CKVDoc doc;
    int id = AddSektion(doc);
    _sektion& s = *doc.FindSektion(id);
    s.wettkampf = 12;

    // Without a course size nothing is stored.
    doc.SetModified(false);
    // A course size of 0 still yields the minimum of 4, but the section keeps 0 and the document
    // is not marked.
    EXPECT_EQ(CalcZaehlresultate(doc, id), 4);
    EXPECT_EQ(s.zaehlresultate, 0);
    EXPECT_FALSE(doc.IsModified());

    s.kursbestand = 15;
    // Course size 15 with 12 competitors gives half of 12, 6. Storing the new value marks the
    // document; computing the same value again does not.
    EXPECT_EQ(CalcZaehlresultate(doc, id), 6);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModified(false);
    EXPECT_EQ(CalcZaehlresultate(doc, id), 6);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Counting, OnlyCourseParticipantsOfTheSectionCount) {
    CKVDoc doc;
    int a = AddSektion(doc);
    int b = AddSektion(doc);
    AddSchuetze(doc, a, 0, 70);  // no course chosen: a participant
    AddSchuetze(doc, a, 6, 0);   // participant without result
    AddSchuetze(doc, a, 3, 85);
    AddSchuetze(doc, a, kKursJugend, 99);
    AddSchuetze(doc, a, kKursLeiter, 99);
    AddSchuetze(doc, b, 1, 90);

    doc.SetModified(false);
    // Course size counts a's three participants, courses 0, 3 and 6, with or without a result.
    // Youth, leaders and b's shooter are left out.
    EXPECT_EQ(CountKursbestand(doc, a), 3);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModified(false);
    // Competitors are the participants with points above 0: the 70 and the 85.
    EXPECT_EQ(CountWettkampf(doc, a), 2);
    EXPECT_TRUE(doc.IsModified());  // always, even when the stored count was right
    EXPECT_EQ(doc.FindSektion(a)->kursbestand, 3);
    EXPECT_EQ(doc.FindSektion(a)->wettkampf, 2);
}

// Expected dividend, which is the return value, then the stored result and the stored wspoints for
// each row.
struct ResultatCase {
    const char* county;
    std::initializer_list<int> punkte;
    int zaehlresultate;
    int oppoints;
    int fspoints;
    double dividend;
    double resultat;
    int wspoints;
};

TEST(Sektionsresultat, DividendAndResultByDistrict) {
    const ResultatCase cases[] = {
        {kCountyVindelo, {70, 90, 60, 85, 80}, 4, 0, 0, 331.0, 82.750, 0},
        {kCountyBrovanSelmig, {70, 90, 60, 85, 80}, 4, 0, 0, 326.2, 81.550, 0},
        {"", {70, 90, 60, 85, 80}, 4, 0, 0, 326.2, 81.550, 0},
        {kCountyQuarnholt, {50, 40, 45, 45, 40, 45, 45, 10}, 7, 120, 95, 525.0, 75.000, 310},
        {kCountyBrovanSelmig, {90, 80, 80}, 3, 0, 0, 250.0, 83.333, 0},
        // Fewer competitors than counting results: the sum is divided by n.
        {kCountyBrovanSelmig, {90, 90, 90}, 4, 0, 0, 270.0, 67.500, 0},
        {kCountyVindelo, {80, 60, 55, 50, 5}, 4, 0, 0, 245.5, 61.375, 0},
        // Rounded half up to three decimals: 251 / 3 = 83.6667.
        {kCountyBrovanSelmig, {90, 81, 80}, 3, 0, 0, 251.0, 83.667, 0},
    };
    // wettkampf is set to the number of given results and wspoints to 999, so each row shows that
    // the stored value is rewritten.
    for (const auto& c : cases) {
        CKVDoc doc;
        doc.county = c.county;
        int id = AddSektion(doc);
        AddErgebnisse(doc, id, c.punkte);
        AddSchuetze(doc, id, kKursJugend, 100);  // youth and leaders never count
        AddSchuetze(doc, id, kKursLeiter, 100);
        _sektion& s = *doc.FindSektion(id);
        s.wettkampf = static_cast<int>(c.punkte.size());
        s.zaehlresultate = c.zaehlresultate;
        s.oppoints = c.oppoints;
        s.fspoints = c.fspoints;
        s.wspoints = 999;
        // Quarnholt traced: the seven best of eight results sum to 310, stored as wspoints; adding
        // 120 and 95 gives the dividend 525, and 525 / 7 = 75. With 4 counting results, 270 / 4 =
        // 67.5.
        EXPECT_DOUBLE_EQ(CalcSektionsresultat(doc, id), c.dividend) << c.county;
        EXPECT_EQ(s.resultat, c.resultat) << c.county;
        EXPECT_EQ(s.wspoints, c.wspoints) << c.county;
    }
}

TEST(Sektionsresultat, SectionWithoutCompetitorsIsZeroAndMarks) {
    CKVDoc doc;
    int id = AddSektion(doc);
    AddErgebnisse(doc, id, {0, 0});
    AddSchuetze(doc, id, kKursJugend, 95);
    _sektion& s = *doc.FindSektion(id);
    s.zaehlresultate = 4;
    s.resultat = 88.5;
    CountWettkampf(doc, id);
    EXPECT_EQ(s.wettkampf, 0);

    doc.SetModified(false);
    // No competitors give 0 whatever the stored 88.5 was, and this case marks the document on
    // every call.
    EXPECT_EQ(CalcSektionsresultat(doc, id), 0.0);
    EXPECT_EQ(s.resultat, 0.0);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModified(false);
    CalcSektionsresultat(doc, id);
    EXPECT_TRUE(doc.IsModified());  // again, although nothing changed
}

TEST(Sektionsresultat, ZeroCountingResultsGiveZeroNotADivisionByZero) {
    // A section from the club import or a new section: zaehlresultate stays 0 until
    // a course size is known, but it can already have competitors.
    CKVDoc doc;
    // One document serves all three counties; each pass adds a fresh section under the new county
    // code.
    for (const char* county : {kCountyBrovanSelmig, kCountyQuarnholt, kCountyVindelo}) {
        doc.county = county;
        int id = AddSektion(doc);
        AddErgebnisse(doc, id, {90, 80});
        _sektion& s = *doc.FindSektion(id);
        s.wettkampf = 2;
        s.resultat = 12.0;
        CalcSektionsresultat(doc, id);
        EXPECT_EQ(s.resultat, 0.0) << county;
        EXPECT_TRUE(std::isfinite(s.resultat));
    }
}

TEST(Sektionsresultat, MarksOnlyWhenTheResultChanges) {
    CKVDoc doc;
    doc.county = kCountyQuarnholt;
    int id = AddSektion(doc);
    AddErgebnisse(doc, id, {90, 80});
    _sektion& s = *doc.FindSektion(id);
    s.wettkampf = 2;
    s.zaehlresultate = 2;
    // Quarnholt with two results and two counting results: 170 / 2 = 85, and wspoints becomes 170.
    CalcSektionsresultat(doc, id);
    EXPECT_EQ(s.resultat, 85.0);

    s.wspoints = 0;  // stale; rewritten without marking
    doc.SetModified(false);
    CalcSektionsresultat(doc, id);
    EXPECT_EQ(s.wspoints, 170);
    EXPECT_FALSE(doc.IsModified());

    // Raising the section's oppoints by 10 lifts the dividend to 180 and the result to 90. That is
    // a change, so the document is marked.
    s.oppoints = 10;
    CalcSektionsresultat(doc, id);
    EXPECT_EQ(s.resultat, 90.0);
    EXPECT_TRUE(doc.IsModified());
}

TEST(Sektionsresultat, UsesTheStoredCountsNotFreshOnes) {
    // Deleting a shooter does not recompute wettkampf; the result follows the
    // stored value until CountWettkampf runs again.
    CKVDoc doc;
    int id = AddSektion(doc);
    AddErgebnisse(doc, id, {90});
    _sektion& s = *doc.FindSektion(id);
    s.zaehlresultate = 4;
    CalcSektionsresultat(doc, id);
    EXPECT_EQ(s.resultat, 0.0);  // stored wettkampf still 0
    CountWettkampf(doc, id);
    CalcSektionsresultat(doc, id);
    // After recounting there is one competitor against four counting results: 90 / 4 = 22.5.
    EXPECT_EQ(s.resultat, 22.5);
}

TEST(Gruppe, SumBestResultsAndCompleteness) {
    struct Case {
        bool jugend;
        std::initializer_list<int> punkte;
        int summe;
        int beste[4];
        bool vollstaendig;
    };
    // In these rows a normal group is complete at four members and a youth group at three, while
    // five members count as incomplete. The shooter outside the group must not enter the sums.
    const Case cases[] = {
        {false, {80, 95, 70}, 245, {95, 80, 70, 0}, false},
        {true, {80, 95, 70}, 245, {95, 80, 70, 0}, true},
        {false, {80, 95, 70, 88}, 333, {95, 88, 80, 70}, true},
        {true, {80, 95, 70, 88}, 333, {95, 88, 80, 70}, true},
        {false, {}, 0, {0, 0, 0, 0}, false},
        // Five members (only from a foreign file): all summed, four best kept.
        {false, {60, 95, 70, 88, 91}, 404, {95, 91, 88, 70}, false},
    };
    for (const auto& c : cases) {
        CKVDoc doc;
        int sek = AddSektion(doc);
        int g = AddGruppe(doc, sek, c.jugend);
        for (int p : c.punkte) AddSchuetze(doc, sek, c.jugend ? kKursJugend : 2, p, g);
        AddSchuetze(doc, sek, 2, 77);  // in no group
        EXPECT_EQ(CalcGruppe(doc, g), c.summe);
        const _gruppe& r = *doc.FindGruppe(g);
        EXPECT_EQ(r.punkte, c.summe);
        EXPECT_EQ(r.hoechstresultat, c.beste[0]);
        EXPECT_EQ(r.zweitresultat, c.beste[1]);
        EXPECT_EQ(r.drittresultat, c.beste[2]);
        EXPECT_EQ(r.viertresultat, c.beste[3]);
        EXPECT_EQ(r.vollstaendig, c.vollstaendig) << c.summe;
    }
}

TEST(Sums, AbsurdPointsAreClampedWhenStored) {
    // Points from a foreign file can be anything; the sums must not wrap around.
    for (int punkte : {INT_MAX, INT_MIN}) {
        CKVDoc doc;
        doc.county = kCountyQuarnholt;
        int sek = AddSektion(doc);
        int g = AddGruppe(doc, sek);
        for (int i = 0; i < 3; ++i) AddSchuetze(doc, sek, 1, punkte, g);
        // Three members of INT_MAX sum past the range of int, yet the returned and stored sum
        // stays at INT_MAX; INT_MIN likewise stays at INT_MIN.
        EXPECT_EQ(CalcGruppe(doc, g), punkte);
        EXPECT_EQ(doc.FindGruppe(g)->punkte, punkte);
    }
    CKVDoc doc;
    doc.county = kCountyQuarnholt;
    int sek = AddSektion(doc);
    AddErgebnisse(doc, sek, {INT_MAX, INT_MAX, INT_MAX});
    _sektion& s = *doc.FindSektion(sek);
    s.wettkampf = 3;
    s.zaehlresultate = 3;
    s.oppoints = INT_MAX;
    // The dividend keeps the true sum; only the stored points are clamped.
    EXPECT_DOUBLE_EQ(CalcSektionsresultat(doc, sek), 3.0 * INT_MAX + INT_MAX);
    EXPECT_EQ(s.wspoints, INT_MAX);
}

TEST(Gruppe, MarksOnlyWhenOneOfTheFiveValuesChanges) {
    CKVDoc doc;
    int sek = AddSektion(doc);
    int g = AddGruppe(doc, sek);
    int a = AddSchuetze(doc, sek, 1, 80, g);
    AddSchuetze(doc, sek, 1, 70, g);
    CalcGruppe(doc, g);

    doc.SetModified(false);
    doc.FindGruppe(g)->vollstaendig = true;  // rewritten without marking
    // Two members do not complete a normal group, so the flag goes back to false. The five values
    // are unchanged, so nothing is marked.
    CalcGruppe(doc, g);
    EXPECT_FALSE(doc.FindGruppe(g)->vollstaendig);
    EXPECT_FALSE(doc.IsModified());

    doc.FindGruppe(g)->zweitresultat = 0;  // e.g. after loading a file
    CalcGruppe(doc, g);
    EXPECT_EQ(doc.FindGruppe(g)->zweitresultat, 70);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModified(false);
    doc.FindSchuetze(a)->punkte = 90;
    // 90 + 70 = 160, a changed sum, so the document is marked.
    EXPECT_EQ(CalcGruppe(doc, g), 160);
    EXPECT_TRUE(doc.IsModified());
}

TEST(Operations, UnknownIdsChangeNothing) {
    CKVDoc doc;
    int sek = AddSektion(doc);
    AddErgebnisse(doc, sek, {90});
    // A group read from a file with id 0 is not the "no group" of the shooters.
    auto nullGruppe = std::make_unique<_gruppe>();
    nullGruppe->vollstaendig = true;
    doc.AppendLoaded(std::move(nullGruppe));
    doc.SetModified(false);

    EXPECT_EQ(CountKursbestand(doc, 42), 0);
    EXPECT_EQ(CountWettkampf(doc, 42), 0);
    // Even an unknown section gets the minimum of 4.
    EXPECT_EQ(CalcZaehlresultate(doc, 42), 4);
    EXPECT_EQ(CalcSektionsresultat(doc, 42), 0.0);
    EXPECT_EQ(CalcGruppe(doc, 42), 0);
    EXPECT_EQ(CalcGruppe(doc, 0), 0);
    // Both the lookup by id 0 and the call with the loaded record return 0. Neither touches the
    // record's completeness flag or sum, and nothing is marked.
    EXPECT_EQ(CalcGruppe(doc, doc.GruppeAt(0)), 0);
    EXPECT_TRUE(doc.GruppeAt(0).vollstaendig);
    EXPECT_EQ(doc.GruppeAt(0).punkte, 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Kranz, ThresholdOfTheCourse) {
    CKVDoc doc;  // 75, 75, 76, 78, 80, 82; youth 74
    doc.kranzkurs5 = 0;
    struct Case {
        int punkte;
        int kurs;
        bool kranz;
    };
    const Case cases[] = {
        {75, 1, true},   {74, 1, false},
        {76, 3, true},   {75, 3, false},
        {82, 6, true},   {81, 6, false},
        {74, 7, true},   {73, 7, false},
        {0, 5, true},  // threshold 0 awards everyone of the course
        {100, 0, false}, {100, kKursLeiter, false},
        {100, 8, false}, {100, -1, false},
    };
    // A shooter gets the Kranz when the points reach the threshold of the class: course 1 at 75,
    // course 3 at 76, course 6 at 82, class 7 at 74, and course 5 at 0 here. Course 0, leaders, 8
    // and -1 never get it.
    for (const auto& c : cases)
        EXPECT_EQ(HasKranz(doc, c.punkte, c.kurs), c.kranz) << c.punkte << " kurs " << c.kurs;
}

}  // namespace
}  // namespace korvane
