#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/KVDoc.h"

namespace korvane {

// Participants and awards of the six course years, split by sex. Only shooters with
// `kurs` 1 to 6 are counted; index 0 is course 1.
struct Statistik {
    static constexpr int kKurse = 6;

    std::array<int, kKurse> n{};   // participants
    std::array<int, kKurse> f{};   // female participants
    std::array<int, kKurse> a{};   // awards
    std::array<int, kKurse> af{};  // awards of female participants

    int m(int k) const { return n[k] - f[k]; }
    int am(int k) const { return a[k] - af[k]; }
    int N() const;
    int F() const;
    int A() const;
    int AF() const;

    // Counts one shooter (nothing for course codes outside 1..6).
    void Add(const CKVDoc& doc, const _schuetze& s);
};

// Counts all shooters of the document (what the dialog shows).
Statistik CountStatistik(const CKVDoc& doc);
// Counts the shooters at the given positions, e.g. the individual order (what the
// printed block walks); positions outside the shooter list are skipped.
Statistik CountStatistik(const CKVDoc& doc, const std::vector<int>& positions);

// The rows of both tables: 0..5 are courses 1..6, kStatistikTotal is the total row.
inline constexpr int kStatistikTotal = 6;
inline constexpr int kStatistikZeilen = 7;

// The seven column headings of both tables.
inline constexpr std::array<const char*, 7> kStatistikSpalten = {
    "Kurs", "Total", "in %", "Männlich", "in %", "Weiblich", "in %"};

// Label of a row as the dialog shows it: "Kurs 1" .. "Kurs 6", "Total".
std::string StatistikZeilenText(int row);

// value / divisor * 100 as "%.2f %%".
std::string StatistikProzent(int value, int divisor);

// The six value cells after the label: count, share, male count, share, female
// count, share. Participants are shares of all participants (N, taken as 1 when 0;
// the total's share is the fixed "100.00 %"). Awards are shares of the course's
// participants (taken as 1 when 0), in the total row of all participants.
using StatistikZellen = std::array<std::string, 6>;
StatistikZellen TeilnehmerZellen(const Statistik& s, int row);
StatistikZellen AuszeichnungenZellen(const Statistik& s, int row);

}  // namespace korvane
