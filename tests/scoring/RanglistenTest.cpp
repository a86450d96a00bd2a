/*
 * Checks the orders that ComputeRankings builds for individuals, youth, leaders, normal and youth
 * groups and sections. Each test fills a CKVDoc through the DocBuilder helpers and compares the
 * ids found at the returned positions. Referenz rebuilds each order with a pairwise exchange sort
 * that runs the per-record operations of Resultate on its own copy of the document.
 * ZufallsWettkampf makes seeded random competitions, so both paths can be compared on many tied
 * cases. Several tests also check that the rankings carry their own figures and leave the
 * document's stored values, modified flag and change count as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <tuple>
#include <vector>

#include "DocBuilder.h"
#include "core/District.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace korvane {
namespace {

using test::AddErgebnisse;
using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// The ids of the records at the positions of an order.
std::vector<int> SchuetzenIds(const CKVDoc& doc, const std::vector<int>& order) {
    std::vector<int> ids;
    // Orders hold positions in the document's list, not ids, so the tests translate them before
    // comparing with the ids the helpers returned.
    for (int pos : order) ids.push_back(doc.SchuetzeAt(pos).id);
    return ids;
}
// Same translation for groups, whose positions also index the gruppen figures of the rankings.
std::vector<int> GruppenIds(const CKVDoc& doc, const std::vector<int>& order) {
    std::vector<int> ids;
    for (int pos : order) ids.push_back(doc.GruppeAt(pos).id);
    return ids;
}
std::vector<int> SektionenIds(const CKVDoc& doc, const std::vector<int>& order) {
    std::vector<int> ids;
    for (int pos : order) ids.push_back(doc.SektionAt(pos).id);
    return ids;
}
using Ids = std::vector<int>;

TEST(SortEinzel, TiedEntriesAreCarriedByExchanges) {
    CKVDoc doc;
    int sek = AddSektion(doc);
    int a = AddSchuetze(doc, sek, 1, 80);
    int b = AddSchuetze(doc, sek, 1, 80);
    int c = AddSchuetze(doc, sek, 1, 90);
    // Traced through the exchange order: b does not beat a, then c beats a and is swapped to the
    // front, giving c, b, a. In the second pass a never beats b, so the tied pair ends reversed
    // against the order of insertion.
    EXPECT_EQ(SchuetzenIds(doc, ComputeRankings(doc).orders.einzel), (Ids{c, b, a}));
}

TEST(SortEinzel, PopulationAndKeys) {
    CKVDoc doc;
    int sek = AddSektion(doc);
    int ohneKurs = AddSchuetze(doc, sek, 0, 85);
    int ohneResultat = AddSchuetze(doc, sek, 2, 0);
    // ts5 differs from ohneKurs only in the sixth argument and ranks above it at equal points, the
    // Tiefschuss key that the reference compares right after the points.
    int ts5 = AddSchuetze(doc, sek, 3, 85, 0, 5);
    int best = AddSchuetze(doc, sek, 6, 91);
    int jung = AddSchuetze(doc, sek, 1, 70, 0, 0, DateTime::Date(2006, 7, 15));
    int alt = AddSchuetze(doc, sek, 1, 70, 0, 0, DateTime::Date(2005, 3, 1));
    int jugend = AddSchuetze(doc, sek, kKursJugend, 99);
    int leiter = AddSchuetze(doc, sek, kKursLeiter, 99);
    const Rankings r = ComputeRankings(doc);
    // Course 0 still counts as a participant, and zero points are kept at the end rather than
    // dropped. jung and alt tie on 70 and on Tiefschuss, so the later birth date ranks first.
    // Youth and leaders appear only in their own lists.
    EXPECT_EQ(SchuetzenIds(doc, r.orders.einzel),
              (Ids{best, ts5, ohneKurs, jung, alt, ohneResultat}));
    EXPECT_EQ(SchuetzenIds(doc, r.orders.einzelJugend), (Ids{jugend}));
    EXPECT_EQ(SchuetzenIds(doc, r.orders.leiter), (Ids{leiter}));
}

TEST(SortEinzel, BirthDatesYoungerFirstLeadersOlderFirst) {
    const DateTime d2005 = DateTime::Date(2005, 3, 1);
    const DateTime d2006 = DateTime::Date(2006, 7, 15);
    const DateTime d2006Later = DateTime::Make(2006, 7, 15, 0, 0, 0, 1);  // fraction counts
    for (int kurs : {1, int{kKursJugend}, int{kKursLeiter}}) {
        CKVDoc doc;
        int sek = AddSektion(doc);
        int a = AddSchuetze(doc, sek, kurs, 80, 0, 3, d2005);
        int b = AddSchuetze(doc, sek, kurs, 80, 0, 3, d2006);
        int c = AddSchuetze(doc, sek, kurs, 80, 0, 3, d2006Later);
        int ohne = AddSchuetze(doc, sek, kurs, 80, 0, 3);  // never wins or loses on the date
        const Rankings r = ComputeRankings(doc);
        const auto& order = kurs == 1             ? r.orders.einzel
                            : kurs == kKursJugend ? r.orders.einzelJugend
                                                  : r.orders.leiter;
        // Leaders reverse the date key, so the oldest comes first. In every class the undated
        // shooter stays last, because a missing date never causes an exchange.
        Ids expected = kurs == kKursLeiter ? Ids{a, b, c, ohne} : Ids{c, b, a, ohne};
        EXPECT_EQ(SchuetzenIds(doc, order), expected) << "kurs " << kurs;
    }
}

TEST(SortEinzel, DatesOutsideTheUsualRangesCompareFieldByField) {
    // Only a foreign file holds such dates; they still order year first.
    CKVDoc doc;
    int sek = AddSektion(doc);
    int dez = AddSchuetze(doc, sek, 1, 80, 0, 0, DateTime::Date(2006, 12, 1));
    int monat13 = AddSchuetze(doc, sek, 1, 80, 0, 0, DateTime::Date(2006, 13, 1));
    int vorChristus = AddSchuetze(doc, sek, 1, 80, 0, 0, DateTime::Date(-5, 1, 1));
    // Year first, then month: month 13 of 2006 ranks above December as the later date, and year -5
    // ranks last as the earliest.
    EXPECT_EQ(SchuetzenIds(doc, EinzelOrder(doc, false)), (Ids{monat13, dez, vorChristus}));
}

TEST(SortGruppen, CompleteGroupsOfTheKindByTheFiveValues) {
    CKVDoc doc;
    int sek = AddSektion(doc);
    int drei = AddGruppe(doc, sek);  // three members: never in the group order
    int x = AddGruppe(doc, sek);
    int y = AddGruppe(doc, sek);
    int z = AddGruppe(doc, sek);
    int jugend = AddGruppe(doc, sek, true);
    for (int p : {90, 90, 90}) AddSchuetze(doc, sek, 1, p, drei);
    for (int p : {90, 80, 80, 70}) AddSchuetze(doc, sek, 1, p, x);  // 320, 90, 80
    for (int p : {90, 85, 75, 70}) AddSchuetze(doc, sek, 1, p, y);  // 320, 90, 85
    for (int p : {95, 60, 60, 60}) AddSchuetze(doc, sek, 1, p, z);  // 275
    for (int p : {70, 71, 72}) AddSchuetze(doc, sek, kKursJugend, p, jugend);
    doc.SetModified(false);
    const Rankings r = ComputeRankings(doc);
    // y and x tie on 320 and on the best result of 90; the second best, 85 against 80, splits
    // them. z's single 95 does not lift it over the higher sums.
    EXPECT_EQ(GruppenIds(doc, r.orders.gruppen), (Ids{y, x, z}));
    EXPECT_EQ(GruppenIds(doc, r.orders.gruppenJugend), (Ids{jugend}));
    // 213 is 70 + 71 + 72: three youth members already make a complete youth group.
    EXPECT_EQ(r.FindGruppe(jugend)->punkte, 213);
    // The figures are the rankings'; the document keeps what it stored.
    EXPECT_EQ(doc.FindGruppe(jugend)->punkte, 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST(SortSektionen, TieBreakFavoursBAtAnyPlace) {
    // X (100, 50) and Y (90, 60) have the same result.
    for (bool xFirst : {true, false}) {
        CKVDoc doc;
        int x = 0, y = 0;
        auto addX = [&] {
            x = AddSektion(doc, "X");
            AddErgebnisse(doc, x, {100, 50});
        };
        auto addY = [&] {
            y = AddSektion(doc, "Y");
            AddErgebnisse(doc, y, {90, 60});
        };
        if (xFirst) {
            addX();
            addY();
        } else {
            addY();
            addX();
        }
        // The section result reads the stored competitor count and counting results, so both must
        // be set for the equal sums of 150 to give equal, nonzero results.
        for (int id : {x, y}) {
            doc.FindSektion(id)->wettkampf = 2;
            doc.FindSektion(id)->zaehlresultate = 4;
        }
        const Rankings r = ComputeRankings(doc);
        EXPECT_EQ(r.FindSektion(x)->resultat, r.FindSektion(y)->resultat);
        // X, Y: place 2 favours Y. Y, X: place 1 favours X.
        EXPECT_EQ(SektionenIds(doc, r.orders.sektionen), xFirst ? (Ids{y, x}) : (Ids{x, y}));
    }
}

TEST(SortSektionen, TieBreakRecountsCompetitorsInTheRankingsOnly) {
    CKVDoc doc;
    int a = AddSektion(doc);
    int b = AddSektion(doc);
    int c = AddSektion(doc);
    AddErgebnisse(doc, a, {80, 70});
    AddErgebnisse(doc, b, {90});
    AddErgebnisse(doc, c, {50});
    doc.FindSektion(c)->wettkampf = 1;
    doc.FindSektion(c)->zaehlresultate = 4;
    // a and b have a stale wettkampf of 0: result 0, tied with each other.
    doc.SetModified(false);
    const uint64_t changes = doc.ChangeCount();
    const Rankings r = ComputeRankings(doc);
    // c has a positive result of its own and leads. a and b tie at 0, and after recounting (a 2, b
    // 1) their lists are compared over the common length of one: b's 90 beats a's 80, so b goes
    // before a.
    EXPECT_EQ(SektionenIds(doc, r.orders.sektionen), (Ids{c, b, a}));
    EXPECT_EQ(r.FindSektion(a)->wettkampf, 2);
    EXPECT_EQ(r.FindSektion(b)->wettkampf, 1);
    EXPECT_EQ(r.FindSektion(a)->resultat, 0.0);  // computed before the tie-break
    // The recounted figures exist only in the rankings: the document keeps its 0, stays
    // unmodified, and its change count does not move.
    EXPECT_EQ(doc.FindSektion(a)->wettkampf, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ChangeCount(), changes);

    // Without a tie nothing is recounted.
    CKVDoc single;
    int s = AddSektion(single);
    AddErgebnisse(single, s, {50});
    single.FindSektion(s)->wettkampf = 1;
    single.FindSektion(s)->zaehlresultate = 4;
    AddSchuetze(single, s, 2, 60);  // the result counts it, wettkampf stays stale
    single.FindSektion(s)->resultat = 27.5;
    // A single section meets no rival, so no tie-break runs, and the stale count of 1 is reported
    // although a second shooter with a result was added.
    EXPECT_EQ(ComputeRankings(single).FindSektion(s)->wettkampf, 1);
}

TEST(SortRanglisten, EmptyPopulationsGiveEmptyOrders) {
    const CKVDoc doc;
    // A const document is enough, and every list comes back empty rather than failing.
    const Rankings r = ComputeRankings(doc);
    EXPECT_TRUE(r.orders.einzel.empty());
    EXPECT_TRUE(r.orders.einzelJugend.empty());
    EXPECT_TRUE(r.orders.gruppen.empty());
    EXPECT_TRUE(r.orders.gruppenJugend.empty());
    EXPECT_TRUE(r.orders.sektionen.empty());
    EXPECT_TRUE(r.orders.leiter.empty());
}

// The orders as the rules state them, one record operation at a time: every
// comparison of tied sections calls CountWettkampf and gathers the points again.
// The rankings gather everything once; both must give the same orders and the same
// figures, and the rankings leave the document as it was.
struct Referenz {
    // Compares each position with every later one and swaps whenever the later record beats it.
    // The beaten record moves back to the challenger's place, so records that tie can change their
    // relative order.
    static void Exchange(std::vector<int>& order, const auto& beats) {
        for (size_t i = 0; i + 1 < order.size(); ++i)
            for (size_t j = i + 1; j < order.size(); ++j)
                if (beats(order[j], order[i])) std::swap(order[i], order[j]);
    }

    // Points of the section's shooters with kurs below 7 and a result above 0, sorted highest
    // first through reverse iterators.
    static std::vector<int> Punkte(const CKVDoc& doc, int sektionId) {
        std::vector<int> p;
        for (const auto& s : doc.Schuetzen())
            if (s->sektion == sektionId && s->kurs < 7 && s->punkte > 0) p.push_back(s->punkte);
        std::sort(p.rbegin(), p.rend());
        return p;
    }

    static std::vector<int> Sektionen(CKVDoc& doc) {
        std::vector<int> order;
        for (size_t pos = 0; pos < doc.SektionCount(); ++pos) {
            // Results come from the stored counts before any comparison, so ties are decided on
            // those results.
            CalcSektionsresultat(doc, doc.SektionAt(pos).id);
            order.push_back(static_cast<int>(pos));
        }
        Exchange(order, [&](int pb, int pa) {
            _sektion& a = doc.SektionAt(pa);
            _sektion& b = doc.SektionAt(pb);
            if (b.resultat > a.resultat) return true;
            if (b.resultat != a.resultat) return false;
            // Only a tie recounts the competitors, and the fresh counts are stored in this
            // document. The main test compares them with the wettkampf figures of the rankings,
            // which must therefore recount exactly the same sections.
            CountWettkampf(doc, a.id);
            CountWettkampf(doc, b.id);
            auto la = Punkte(doc, a.id);
            auto lb = Punkte(doc, b.id);
            bool wins = false;
            // wins is set by any common place where b is higher, not by the first differing place.
            // The relation is therefore not symmetric: two sections can each beat the other.
            for (size_t k = 0; k < std::min(la.size(), lb.size()); ++k)
                if (lb[k] > la[k]) wins = true;
            return wins;
        });
        return order;
    }

    static std::vector<int> Gruppen(CKVDoc& doc, bool jugend) {
        std::vector<int> order;
        for (size_t pos = 0; pos < doc.GruppeCount(); ++pos) {
            _gruppe& g = doc.GruppeAt(pos);
            if (g.IsJugend() != jugend) continue;
            // CalcGruppe writes the five values and the completeness flag into the document, and
            // only complete groups enter the order.
            CalcGruppe(doc, g.id);
            if (g.vollstaendig) order.push_back(static_cast<int>(pos));
        }
        Exchange(order, [&](int pb, int pa) {
            const _gruppe& a = doc.GruppeAt(pa);
            const _gruppe& b = doc.GruppeAt(pb);
            // std::tie compares the sum first, then the best down to the fourth best; b must be
            // strictly greater to be swapped in.
            return std::tie(b.punkte, b.hoechstresultat, b.zweitresultat, b.drittresultat,
                            b.viertresultat) > std::tie(a.punkte, a.hoechstresultat,
                                                        a.zweitresultat, a.drittresultat,
                                                        a.viertresultat);
        });
        return order;
    }
    // Course participants (kurs below 7), youth (7) or leaders (10).
    static std::vector<int> Schuetzen(const CKVDoc& doc, int kurs) {
        // Leaders rank the older birth date first; every other class ranks the younger first.
        const bool leiter = kurs == 10;
        std::vector<int> order;
        for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos) {
            const int k = doc.SchuetzeAt(pos).kurs;
            // A kurs below 7 selects every participant below 7, course 0 included; any other value
            // selects only that exact class.
            if (kurs < 7 ? k < 7 : k == kurs) order.push_back(static_cast<int>(pos));
        }
        Exchange(order, [&](int pb, int pa) {
            const _schuetze& a = doc.SchuetzeAt(pa);
            const _schuetze& b = doc.SchuetzeAt(pb);
            if (b.punkte != a.punkte) return b.punkte > a.punkte;
            if (b.tiefschuss != a.tiefschuss) return b.tiefschuss > a.tiefschuss;
            // A missing date on either side ends the comparison without a swap.
            if (!a.birthdate.valid || !b.birthdate.valid) return false;
            auto c = b.birthdate.CompareFields(a.birthdate);
            // A positive CompareFields of b against a means b's date is later. A positive result
            // wins for course and youth, a negative one for leaders.
            return leiter ? c < 0 : c > 0;
        });
        return order;
    }
};

// Builds a random competition that depends only on the seed, so two calls give equal documents for
// the fast and the slow path.
CKVDoc ZufallsWettkampf(unsigned seed, const char* county) {
    std::mt19937 rng(seed);
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    CKVDoc doc;
    doc.county = county;
    const int sektionen = zahl(1, 25);
    for (int i = 0; i < sektionen; ++i) {
        int id = AddSektion(doc);
        _sektion& s = *doc.FindSektion(id);
        s.kursbestand = zahl(0, 12);
        s.wettkampf = zahl(0, 3) == 0 ? 0 : zahl(1, 10);  // often stale
        s.zaehlresultate = zahl(0, 6);
        s.oppoints = zahl(0, 2) * 10;
        s.fspoints = zahl(0, 2) * 10;
        // Each section gets up to three groups, about one in three of them of the youth kind.
        for (int g = zahl(0, 3); g > 0; --g) AddGruppe(doc, id, zahl(0, 2) == 0);
    }
    for (int i = zahl(0, 150); i > 0; --i) {
        // Class 7 appears twice in the array, so it is drawn twice as often as each other class.
        const int kurs = std::array{0, 1, 2, 3, 4, 5, 6, 7, 7, 10}[zahl(0, 9)];
        // Few distinct points, so that results, lists and groups tie often.
        AddSchuetze(doc, zahl(0, sektionen), kurs, zahl(0, 4) * 5,
                    zahl(0, 2) == 0 ? 0 : zahl(1, static_cast<int>(doc.NextGruppeId())));
    }
    return doc;
}

// Runs every county rule on 60 seeds. fast goes through ComputeRankings; slow goes through
// Referenz, which changes slow as it computes and counts.
TEST(SortReferenz, GatheredOnceGivesTheSameAsRecordByRecord) {
    for (const char* county : {kCountyBrovanSelmig, kCountyQuarnholt, kCountyVindelo}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            CKVDoc fast = ZufallsWettkampf(seed, county);
            CKVDoc slow = ZufallsWettkampf(seed, county);
            fast.SetModified(false);
            const Rankings r = ComputeRankings(fast);
            EXPECT_FALSE(fast.IsModified());
            // The figures alone, without the orders, are the rankings' own.
            const TeamFigures figures = ComputeTeamFigures(fast);
            EXPECT_TRUE(figures.sektionen == r.sektionen) << county << seed;
            EXPECT_TRUE(figures.gruppen == r.gruppen) << county << seed;
            EXPECT_EQ(r.orders.sektionen, Referenz::Sektionen(slow)) << county << seed;
            // r.sektionen is indexed by the document's positions, so each entry is matched with
            // the record at the same place in slow.
            for (size_t pos = 0; pos < fast.SektionCount(); ++pos) {
                const _sektion& f = r.sektionen[pos];
                const _sektion& s = slow.SektionAt(pos);
                EXPECT_EQ(f.wettkampf, s.wettkampf);
                EXPECT_EQ(f.resultat, s.resultat);
                EXPECT_EQ(f.wspoints, s.wspoints);
            }
            for (bool jugend : {false, true}) {
                EXPECT_EQ(jugend ? r.orders.gruppenJugend : r.orders.gruppen,
                          Referenz::Gruppen(slow, jugend))
                    << seed;
                for (size_t pos = 0; pos < fast.GruppeCount(); ++pos) {
                    const _gruppe& f = r.gruppen[pos];
                    const _gruppe& s = slow.GruppeAt(pos);
                    if (s.IsJugend() != jugend) continue;  // the reference computes it later
                    EXPECT_EQ(std::tie(f.punkte, f.hoechstresultat, f.zweitresultat,
                                       f.drittresultat, f.viertresultat, f.vollstaendig),
                              std::tie(s.punkte, s.hoechstresultat, s.zweitresultat,
                                       s.drittresultat, s.viertresultat, s.vollstaendig));
                }
            }
        }
    }
}

TEST(SortReferenz, IndividualsYouthAndLeadersAsRecordByRecord) {
    // From one tied class to extreme ints; shooters with and without birth dates in
    // the same class, dates with a fraction or fields outside the calendar; the file
    // in random order, worst first and best first.
    enum class Folge { Zufall, Aufsteigend, Absteigend };
    struct Form {
        std::vector<int> werte;  // points and Tiefschuss are drawn from these
        int ohneDatumProzent;
        Folge folge;
    };
    // Points and Tiefschuss drawn from these reach both ends of int, and the rankings must order
    // them as the reference's plain comparisons do.
    const std::vector<int> extrem = {INT_MIN, -1, 0, 1, INT_MAX};
    const Form formen[] = {
        {{0}, 50, Folge::Zufall},           {{0}, 0, Folge::Zufall},
        {{0}, 100, Folge::Zufall},          {{80, 90}, 30, Folge::Zufall},
        {{80, 90}, 30, Folge::Aufsteigend}, {{80, 90}, 30, Folge::Absteigend},
        {extrem, 25, Folge::Zufall},        {extrem, 25, Folge::Aufsteigend},
        {extrem, 25, Folge::Absteigend},
    };
    const DateTime daten[] = {
        DateTime::Date(2005, 3, 1),
        DateTime::Date(2006, 7, 15),
        DateTime::Make(2006, 7, 15, 0, 0, 0, 1),
        DateTime::Date(2006, 13, 1),
        DateTime::Date(-5, 1, 1),
        DateTime::Date(INT_MIN, 1, 1),
        DateTime::Make(INT_MAX, 0, 0, 25, -1, 0, 0),
    };
    std::mt19937 rng(11);
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (size_t f = 0; f < std::size(formen); ++f) {
        const Form& form = formen[f];
        for (int runde = 0; runde < 25; ++runde) {
            // The first 20 rounds hold up to 40 shooters, the last five up to 200.
            std::vector<_schuetze> schuetzen(static_cast<size_t>(zahl(0, runde < 20 ? 40 : 200)));
            for (_schuetze& s : schuetzen) {
                s.sektion = 1;
                s.kurs = std::array{0, 1, 6, 7, 10}[zahl(0, 4)];
                s.punkte = form.werte[zahl(0, static_cast<int>(form.werte.size()) - 1)];
                s.tiefschuss = form.werte[zahl(0, static_cast<int>(form.werte.size()) - 1)];
                // A shooter gets a date when the roll from 1 to 100 exceeds the percentage, so 0
                // dates everyone and 100 dates no one.
                if (zahl(1, 100) > form.ohneDatumProzent)
                    s.birthdate = daten[zahl(0, static_cast<int>(std::size(daten)) - 1)];
            }
            auto schlechter = [](const _schuetze& a, const _schuetze& b) {
                return std::tie(a.punkte, a.tiefschuss) < std::tie(b.punkte, b.tiefschuss);
            };
            if (form.folge == Folge::Aufsteigend)
                std::stable_sort(schuetzen.begin(), schuetzen.end(), schlechter);
            if (form.folge == Folge::Absteigend)
                std::stable_sort(schuetzen.rbegin(), schuetzen.rend(), schlechter);
            CKVDoc doc;
            for (const _schuetze& s : schuetzen) doc.AddSchuetze(s);
            const Rankings r = ComputeRankings(doc);
            // Class 1 stands for all course participants, since the reference selects every kurs
            // below 7.
            EXPECT_EQ(r.orders.einzel, Referenz::Schuetzen(doc, 1)) << f << " " << runde;
            EXPECT_EQ(r.orders.einzelJugend, Referenz::Schuetzen(doc, 7)) << f << " " << runde;
            EXPECT_EQ(r.orders.leiter, Referenz::Schuetzen(doc, 10)) << f << " " << runde;
        }
    }
}

TEST(SortReferenz, GroupsWithEqualValuesAsRecordByRecord) {
    // All groups equal in all five values, two kinds of groups, or four member
    // results from few values; normal and youth groups mixed, some incomplete.
    const std::vector<int> formen[] = {{80}, {70, 90}, {0, 5, 10}};
    std::mt19937 rng(5);
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (size_t f = 0; f < std::size(formen); ++f) {
        for (int runde = 0; runde < 10; ++runde) {
            CKVDoc doc;
            const int sek = AddSektion(doc);
            for (int g = zahl(0, 80); g > 0; --g) {
                const bool jugend = zahl(0, 3) == 0;
                const int id = AddGruppe(doc, sek, jugend);
                const int zwei = formen[f][zahl(0, static_cast<int>(formen[f].size()) - 1)];
                // About one group in ten gets two members instead of four.
                for (int m = zahl(0, 9) == 0 ? 2 : 4; m > 0; --m)
                    AddSchuetze(
                        doc, sek, jugend ? kKursJugend : 1,
                        f == 1 ? zwei : formen[f][zahl(0, static_cast<int>(formen[f].size()) - 1)],
                        id);
            }
            const Rankings r = ComputeRankings(doc);
            EXPECT_EQ(r.orders.gruppen, Referenz::Gruppen(doc, false)) << f << " " << runde;
            EXPECT_EQ(r.orders.gruppenJugend, Referenz::Gruppen(doc, true)) << f << " " << runde;
        }
    }
}

}  // namespace
}  // namespace korvane
