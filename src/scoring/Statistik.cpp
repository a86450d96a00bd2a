/*
 * Counts shooters per course year and sex, with and without an award, and turns those counts into
 * the text cells of the participant and award tables. Add is the only place where a shooter enters
 * the counts; both CountStatistik overloads just choose which shooters to feed it. The cell
 * functions read a finished Statistik and share StatistikProzent and the zero-divisor rule, so
 * their row argument must be 0..5 or kStatistikTotal.
 */
#include "scoring/Statistik.h"

#include <numeric>

#include "core/Text.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// The totals N, F, A and AF are summed from the six course slots on each call rather than stored,
// so they always agree with the per-course arrays.
int Summe(const std::array<int, Statistik::kKurse>& werte) {
    return std::accumulate(werte.begin(), werte.end(), 0);
}

// A divisor of 0 is taken as 1, so an empty category shows 0.00 %.
int Divisor(int value) {
    return value == 0 ? 1 : value;
}

}  // namespace

int Statistik::N() const {
    return Summe(n);
}
int Statistik::F() const {
    return Summe(f);
}
int Statistik::A() const {
    return Summe(a);
}
int Statistik::AF() const {
    return Summe(af);
}

void Statistik::Add(const CKVDoc& doc, const _schuetze& s) {
    // A course code outside 1..6 returns before any counter moves, so that shooter appears in no
    // course row and not in the total row either.
    if (s.kurs < 1 || s.kurs > kKurse) return;
    const int k = s.kurs - 1;
    ++n[k];
    if (s.IsWeiblich()) ++f[k];
    // af only grows together with a, and only for a shooter also counted in f, so am(k) = a[k] -
    // af[k] counts the awarded male participants of the course.
    if (HasKranz(doc, s)) {
        ++a[k];
        if (s.IsWeiblich()) ++af[k];
    }
}

Statistik CountStatistik(const CKVDoc& doc) {
    Statistik s;
    for (const auto& schuetze : doc.Schuetzen()) s.Add(doc, *schuetze);
    return s;
}

// Each position is checked against the shooter count; a position listed twice counts that shooter
// twice.
Statistik CountStatistik(const CKVDoc& doc, const std::vector<int>& positions) {
    Statistik s;
    for (int pos : positions)
        if (pos >= 0 && static_cast<size_t>(pos) < doc.SchuetzeCount())
            s.Add(doc, doc.SchuetzeAt(static_cast<size_t>(pos)));
    return s;
}

std::string StatistikZeilenText(int row) {
    return row == kStatistikTotal ? std::string("Total") : Format("Kurs %d", row + 1);
}

std::string StatistikProzent(int value, int divisor) {
    return Format("%.2f %%", static_cast<double>(value) / divisor * 100.0);
}

StatistikZellen TeilnehmerZellen(const Statistik& s, int row) {
    const int total = Divisor(s.N());
    if (row == kStatistikTotal) {
        const int maennlich = s.N() - s.F();
        return {Format("%d", s.N()),     "100.00 %",
                Format("%d", maennlich), StatistikProzent(maennlich, total),
                Format("%d", s.F()),     StatistikProzent(s.F(), total)};
    }
    // Example: with N = 40, a course with n = 10 shows "10" and "25.00 %", and its male and female
    // shares are also taken of the 40.
    return {Format("%d", s.n[row]), StatistikProzent(s.n[row], total),
            Format("%d", s.m(row)), StatistikProzent(s.m(row), total),
            Format("%d", s.f[row]), StatistikProzent(s.f[row], total)};
}

StatistikZellen AuszeichnungenZellen(const Statistik& s, int row) {
    if (row == kStatistikTotal) {
        const int total = Divisor(s.N());
        const int maennlich = s.A() - s.AF();
        return {Format("%d", s.A()),     StatistikProzent(s.A(), total),
                Format("%d", maennlich), StatistikProzent(maennlich, total),
                Format("%d", s.AF()),    StatistikProzent(s.AF(), total)};
    }
    // Award shares use the course's own participants: 3 awards among 12 participants show "25.00
    // %", and a course with no participants divides by 1 and shows "0.00 %".
    const int kurs = Divisor(s.n[row]);
    return {Format("%d", s.a[row]),  StatistikProzent(s.a[row], kurs),
            Format("%d", s.am(row)), StatistikProzent(s.am(row), kurs),
            Format("%d", s.af[row]), StatistikProzent(s.af[row], kurs)};
}

}  // namespace korvane
