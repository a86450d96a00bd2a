#include "scoring/ExchangeSort.h"

#include <algorithm>
#include <cstddef>
#include <span>

// How the exchange sort moves entries, and why its result can be computed level by
// level.
//
// One pass at place i: the entry there is the champion; each later entry that beats
// the champion takes the champion's place and leaves the champion at its own place.
// The last champion ends at place i.
//
// Take all entries of some class or higher (the set S). Each of them beats every
// entry below, and nothing below beats any of them, so a pass moves entries of S
// only among the places of S, and the first place of S in the pass drops out of S
// (the pass's last champion, which belongs to S while S is not empty, leaves for
// place i). Hence the entries of S, read in place order, go through exactly the
// passes the sort would make on S alone, in document order, until S is used up.
//
// Now let C be the lowest class of S and N the entries of higher classes. A pass
// whose first entry is from N moves no entry of C. A pass whose first entry is from
// C starts with the run of C entries at the front: the champion moves within the run
// as the class's own rule says, then the first N entry after the run beats it and
// the last champion of the run takes that entry's place. Each such pass uses up one
// N entry after the run; when there are none left, the run joins the next run of C,
// and when N is empty the C entries are in the order their own passes start from.
//
// Within the run, entries without a sub-key (U) are never beaten and never beat: one
// leading the pass goes to the end of the run. Entries with a sub-key (D) only see
// each other: one leading the pass moves the D entries among their own places as one
// pass on the D entries alone followed by an entry that beats all. Either way the run's
// pattern of U and D places turns by one place. So every pass turns the pattern by one,
// the U entries turn by one on the passes a U entry leads, and the D entries see one
// pass against an entry above all of them on the passes a D entry leads. The D entries
// and those entries above them form the same problem again, level by level, with
// all-tied levels; and once the higher entries are used up, the class's own passes
// leave U entries where they are and sort the D entries among their places.
//
// For a level whose entries are all tied, the passes just turn its leading run: k
// entries above it between two of its runs turn the run by k places, then the runs
// join.

namespace korvane::scoring_detail {

namespace {

// Sums of weights over places, with prefix sums in O(log n).
class Fenwick {
public:
    explicit Fenwick(size_t n) : baum_(n + 1, 0) {}
    void Add(size_t pos, int64_t gewicht) {
        for (size_t k = pos + 1; k < baum_.size(); k += k & (~k + 1)) baum_[k] += gewicht;
    }
    // The sum over the places [0, ende).
    int64_t Prefix(size_t ende) const {
        int64_t summe = 0;
        for (size_t k = ende; k > 0; k -= k & (~k + 1)) summe += baum_[k];
        return summe;
    }

private:
    std::vector<int64_t> baum_;
};

// One place of a problem: an entry with its level, or a block of `gewicht` entries
// above every level (which then has `id` < 0).
struct Platz {
    int32_t id;
    int32_t stufe;
    int64_t gewicht;
};

// Walks the levels of the places from the highest down. For each level: its entries
// in place order, and after each of them the number of entries of higher levels up
// to the next one of the level (after the last: up to the end).
template <typename Handle>
void WalkLevels(const std::vector<Platz>& plaetze, Handle&& handle) {
    std::vector<int32_t> eintraege;
    Fenwick hoeher(plaetze.size());
    for (size_t p = 0; p < plaetze.size(); ++p) {
        if (plaetze[p].id >= 0)
            eintraege.push_back(static_cast<int32_t>(p));
        else
            hoeher.Add(p, plaetze[p].gewicht);
    }
    std::sort(eintraege.begin(), eintraege.end(), [&](int32_t a, int32_t b) {
        const int32_t sa = plaetze[static_cast<size_t>(a)].stufe;
        const int32_t sb = plaetze[static_cast<size_t>(b)].stufe;
        return sa != sb ? sa > sb : a < b;
    });
    std::vector<int32_t> ids;
    std::vector<int64_t> luecken;
    for (size_t lo = 0; lo < eintraege.size();) {
        const int32_t stufe = plaetze[static_cast<size_t>(eintraege[lo])].stufe;
        size_t hi = lo;
        while (hi < eintraege.size() && plaetze[static_cast<size_t>(eintraege[hi])].stufe == stufe)
            ++hi;
        ids.clear();
        luecken.clear();
        for (size_t k = lo; k < hi; ++k) {
            const auto p = static_cast<size_t>(eintraege[k]);
            const size_t bis = k + 1 < hi ? static_cast<size_t>(eintraege[k + 1]) : plaetze.size();
            ids.push_back(plaetze[p].id);
            luecken.push_back(hoeher.Prefix(bis) - hoeher.Prefix(p + 1));
        }
        handle(std::span<const int32_t>(ids), std::span<const int64_t>(luecken));
        for (size_t k = lo; k < hi; ++k) hoeher.Add(static_cast<size_t>(eintraege[k]), 1);
        lo = hi;
    }
}

// A level of tied entries: each gap turns the run gathered so far, then the run takes
// the next entry.
void TurnRuns(std::span<const int32_t> ids, std::span<const int64_t> luecken,
              std::vector<int32_t>& out) {
    const size_t anfang = out.size();
    for (size_t k = 0; k < ids.size(); ++k) {
        out.push_back(ids[k]);
        const size_t laenge = out.size() - anfang;
        const auto um = static_cast<size_t>(luecken[k] % static_cast<int64_t>(laenge));
        if (um != 0)
            std::rotate(out.begin() + static_cast<std::ptrdiff_t>(anfang),
                        out.begin() + static_cast<std::ptrdiff_t>(anfang + um), out.end());
    }
}

// The order of places with all-tied levels (entries above every level given as blocks).
std::vector<int32_t> LevelOrder(const std::vector<Platz>& plaetze) {
    std::vector<int32_t> out;
    WalkLevels(plaetze, [&](std::span<const int32_t> ids, std::span<const int64_t> luecken) {
        TurnRuns(ids, luecken, out);
    });
    return out;
}

}  // namespace

std::vector<int32_t> ExchangeSortOrder(const std::vector<int32_t>& klasse,
                                       const std::vector<int32_t>& unterschluessel) {
    const size_t n = klasse.size();
    std::vector<Platz> plaetze(n);
    for (size_t e = 0; e < n; ++e) plaetze[e] = {static_cast<int32_t>(e), klasse[e], 0};
    auto hatSchluessel = [&](int32_t id) {
        return unterschluessel[static_cast<size_t>(id)] != kOhneUnterschluessel;
    };

    std::vector<int32_t> out;
    out.reserve(n);
    std::vector<int32_t> muster;
    std::vector<Platz> mitSchluessel;
    std::vector<Platz> ohneSchluessel;
    WalkLevels(plaetze, [&](std::span<const int32_t> ids, std::span<const int64_t> luecken) {
        // The class's run: its pattern of places, and the two kinds of entries with
        // the passes each kind leads as blocks of entries above them.
        muster.clear();
        mitSchluessel.clear();
        ohneSchluessel.clear();
        int64_t mitImMuster = 0;
        for (size_t k = 0; k < ids.size(); ++k) {
            const int32_t id = ids[k];
            muster.push_back(id);
            if (hatSchluessel(id)) {
                ++mitImMuster;
                mitSchluessel.push_back({id, unterschluessel[static_cast<size_t>(id)], 0});
            } else {
                ohneSchluessel.push_back({id, 0, 0});
            }
            const int64_t passe = luecken[k];
            if (passe == 0) continue;
            const auto laenge = static_cast<int64_t>(muster.size());
            const auto um = static_cast<size_t>(passe % laenge);
            int64_t mitGefuehrt = passe / laenge * mitImMuster;
            for (size_t m = 0; m < um; ++m) mitGefuehrt += hatSchluessel(muster[m]) ? 1 : 0;
            std::rotate(muster.begin(), muster.begin() + static_cast<std::ptrdiff_t>(um),
                        muster.end());
            if (mitGefuehrt > 0) mitSchluessel.push_back({-1, 0, mitGefuehrt});
            if (passe > mitGefuehrt) ohneSchluessel.push_back({-1, 0, passe - mitGefuehrt});
        }
        const std::vector<int32_t> mit = LevelOrder(mitSchluessel);
        const std::vector<int32_t> ohne = LevelOrder(ohneSchluessel);
        size_t naechsteMit = 0;
        size_t naechsteOhne = 0;
        for (int32_t id : muster)
            out.push_back(hatSchluessel(id) ? mit[naechsteMit++] : ohne[naechsteOhne++]);
    });
    return out;
}

}  // namespace korvane::scoring_detail
