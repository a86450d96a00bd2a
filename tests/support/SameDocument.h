#pragma once

// Whether two documents hold the same event data, records and next ids; for the tests
// and the fuzz replays, so no test framework here.
#include <cstring>
#include <string>

#include "core/KVDoc.h"

namespace korvane::test {

// Empty when the documents agree, else what differs first.
inline std::string DocumentDifference(const CKVDoc& a, const CKVDoc& b) {
    if (a.verein != b.verein || a.datum != b.datum || a.county != b.county || a.jahr != b.jahr)
        return "event data";
    if (a.kranzkurs1 != b.kranzkurs1 || a.kranzkurs2 != b.kranzkurs2 ||
        a.kranzkurs3 != b.kranzkurs3 || a.kranzkurs4 != b.kranzkurs4 ||
        a.kranzkurs5 != b.kranzkurs5 || a.kranzkurs6 != b.kranzkurs6 ||
        a.kranzkursjj != b.kranzkursjj)
        return "award limits";
    auto sameList = [](const auto& x, const auto& y, auto same) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!same(*x[i], *y[i])) return false;
        return true;
    };
    auto equal = [](const auto& r, const auto& s) { return r == s; };
    // A result read from "nan" is the same though unequal to itself: its bits count.
    auto sameSektion = [](_sektion r, _sektion s) {
        if (std::memcmp(&r.resultat, &s.resultat, sizeof r.resultat) != 0) return false;
        r.resultat = s.resultat = 0;
        return r == s;
    };
    if (!sameList(a.Sektionen(), b.Sektionen(), sameSektion)) return "sections";
    if (!sameList(a.Gruppen(), b.Gruppen(), equal)) return "groups";
    if (!sameList(a.Schuetzen(), b.Schuetzen(), equal)) return "shooters";
    if (a.NextSektionId() != b.NextSektionId() || a.NextGruppeId() != b.NextGruppeId() ||
        a.NextSchuetzeId() != b.NextSchuetzeId())
        return "next ids";
    return {};
}

}  // namespace korvane::test
