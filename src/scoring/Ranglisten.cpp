#include "scoring/Ranglisten.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scoring/ExchangeSort.h"
#include "scoring/Resultate.h"
#include "scoring/ResultateIntern.h"

namespace korvane {

namespace {

// The exchange sort every order is built with: for each place i from the first, each
// later entry that beats the entry at place i swaps with it. Keep it: the order it
// leaves tied entries in is part of the result.
//
// This form is for the sections, whose tie-break stores what it counts. An entry beats
// another when its primary key is greater, or when the primary keys are equal and
// `tieBeats` says so; `tieBeats` therefore runs for exactly the pairs the plain sort
// would break a tie for. The entries themselves stay where they are: the sort moves
// their primary keys and indices in two plain arrays, and the entry at place i is held
// in locals while its row is scanned, which is the same sequence of swaps. Returns the
// indices of the entries, best first.
template <typename T, typename Primary, typename TieBeats>
std::vector<int> ExchangeSort(const std::vector<T>& entries, Primary primary, TieBeats tieBeats) {
    using Key = decltype(primary(entries.front()));
    const size_t count = entries.size();
    std::vector<Key> keys;
    std::vector<int> index;
    keys.reserve(count);
    index.reserve(count);
    for (size_t e = 0; e < count; ++e) {
        keys.push_back(primary(entries[e]));
        index.push_back(static_cast<int>(e));
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        Key championKey = keys[i];
        int champion = index[i];
        for (size_t j = i + 1; j < count; ++j) {
            const Key key = keys[j];
            const int entry = index[j];
            bool beats = key > championKey;
            if (key == championKey) [[unlikely]]
                beats = tieBeats(entries[static_cast<size_t>(entry)],
                                 entries[static_cast<size_t>(champion)]);
            // Written without a branch: the outcome of a swap is hard to predict.
            keys[j] = beats ? championKey : key;
            index[j] = beats ? champion : entry;
            championKey = beats ? key : championKey;
            champion = beats ? entry : champion;
        }
        keys[i] = championKey;
        index[i] = champion;
    }
    return index;
}

template <typename T>
std::vector<int> Positions(const std::vector<T>& entries, const std::vector<int>& sorted) {
    std::vector<int> order;
    order.reserve(sorted.size());
    for (int e : sorted) order.push_back(entries[static_cast<size_t>(e)].pos);
    return order;
}

// The orders as the exchange sort leaves them, from each entry's class and sub-key.
std::vector<int> SortByKeys(const std::vector<int32_t>& klasse,
                            const std::vector<int32_t>& unterschluessel) {
    const std::vector<int32_t> sorted = scoring_detail::ExchangeSortOrder(klasse, unterschluessel);
    return {sorted.begin(), sorted.end()};
}

// Each entry's dense rank in ascending order of `less`: entries that are equal under
// `less` share a rank, and a greater entry has a greater rank.
template <typename T, typename Less>
std::vector<int32_t> DenseRanks(const std::vector<T>& entries, Less less) {
    std::vector<int32_t> folge(entries.size());
    std::iota(folge.begin(), folge.end(), 0);
    auto lessAt = [&](int32_t a, int32_t b) {
        return less(entries[static_cast<size_t>(a)], entries[static_cast<size_t>(b)]);
    };
    std::sort(folge.begin(), folge.end(), lessAt);
    std::vector<int32_t> rang(entries.size());
    int32_t r = 0;
    for (size_t k = 0; k < folge.size(); ++k) {
        if (k > 0 && lessAt(folge[k - 1], folge[k])) ++r;
        rang[static_cast<size_t>(folge[k])] = r;
    }
    return rang;
}

struct EinzelEntry {
    int punkte;
    int tiefschuss;
    const DateTime* birth;  // null without a birth date
    int pos;
};

// Individuals, youth individuals (younger first among equals) and leaders (older
// first among equals). B beats A when its (punkte, tiefschuss) is greater, or equal,
// both have a birth date and B's is later (leaders: earlier): (punkte, tiefschuss) is
// the class, the birth date the sub-key, and a shooter without one has none.
std::vector<int> SortSchuetzen(const CKVDoc& doc, bool (*member)(const _schuetze&),
                               bool aelterZuerst) {
    std::vector<EinzelEntry> entries;
    for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos) {
        const _schuetze& s = doc.SchuetzeAt(pos);
        if (!member(s)) continue;
        entries.push_back({s.punkte, s.tiefschuss, s.birthdate.valid ? &s.birthdate : nullptr,
                           static_cast<int>(pos)});
    }
    const std::vector<int32_t> klasse =
        DenseRanks(entries, [](const EinzelEntry& a, const EinzelEntry& b) {
            return a.punkte != b.punkte ? a.punkte < b.punkte : a.tiefschuss < b.tiefschuss;
        });
    // Birth dates compare field by field; the entries without one rank below all
    // others and then lose their sub-key.
    std::vector<int32_t> unterschluessel =
        DenseRanks(entries, [&](const EinzelEntry& a, const EinzelEntry& b) {
            if (a.birth == nullptr || b.birth == nullptr)
                return a.birth == nullptr && b.birth != nullptr;
            const std::strong_ordering c = a.birth->CompareFields(*b.birth);
            return aelterZuerst ? c > 0 : c < 0;
        });
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].birth == nullptr) unterschluessel[e] = scoring_detail::kOhneUnterschluessel;
    return Positions(entries, SortByKeys(klasse, unterschluessel));
}

struct GruppenEntry {
    std::array<int, 5> werte;  // punkte, then the four best results
    int pos;
};

struct SektionEntry {
    double resultat;
    int pos;
    int liste;  // index of the section's points list
};

bool IsJugendlicher(const _schuetze& s) {
    return s.kurs == kKursJugend;
}

bool IsLeiter(const _schuetze& s) {
    return s.kurs == kKursLeiter;
}

// Recomputes every group in `gruppen` (as CalcGruppe does), in one walk over the
// shooters for all of them.
void RechneGruppen(const CKVDoc& doc, std::vector<_gruppe>& gruppen) {
    std::unordered_map<int, size_t> sammlerIndex;
    std::vector<scoring_detail::GruppenSammler> sammler;
    for (const _gruppe& g : gruppen) {
        if (g.id == 0) continue;
        if (sammlerIndex.try_emplace(g.id, sammler.size()).second) sammler.emplace_back();
    }
    for (const auto& s : doc.Schuetzen()) {
        if (s->gruppe == 0) continue;
        auto it = sammlerIndex.find(s->gruppe);
        if (it != sammlerIndex.end()) sammler[it->second].Add(s->punkte);
    }
    for (_gruppe& g : gruppen)
        if (g.id != 0) scoring_detail::ApplyGruppe(g, sammler[sammlerIndex.at(g.id)]);
}

// The order of the complete groups of the kind, recomputed before.
std::vector<int> SortGruppen(const std::vector<_gruppe>& gruppen, bool jugend) {
    std::vector<GruppenEntry> entries;
    for (size_t pos = 0; pos < gruppen.size(); ++pos) {
        const _gruppe& g = gruppen[pos];
        if (g.IsJugend() != jugend || !g.vollstaendig) continue;
        entries.push_back(
            {{g.punkte, g.hoechstresultat, g.zweitresultat, g.drittresultat, g.viertresultat},
             static_cast<int>(pos)});
    }
    // B beats A when its five values are greater in lexicographic order: they are the
    // class, and groups of one class are tied.
    const std::vector<int32_t> klasse = DenseRanks(
        entries, [](const GruppenEntry& a, const GruppenEntry& b) { return a.werte < b.werte; });
    return Positions(
        entries, SortByKeys(klasse, std::vector<int32_t>(entries.size(),
                                                         scoring_detail::kOhneUnterschluessel)));
}

// Recomputes every section's result in `sektionen` and returns their order; the
// tie-breaks store the competitors they count.
std::vector<int> SortSektionen(const CKVDoc& doc, std::vector<_sektion>& sektionen) {
    // The points of every section's competitors, best first, gathered in one walk and
    // kept in one flat array: the results and every tie-break read them from there.
    std::unordered_map<int, int> listeVonId;
    std::vector<size_t> beginn;
    for (const _sektion& sek : sektionen)
        if (listeVonId.try_emplace(sek.id, static_cast<int>(beginn.size())).second)
            beginn.push_back(0);
    const size_t listen = beginn.size();
    std::vector<int> liste(doc.SchuetzeCount(), -1);
    std::vector<size_t> laenge(listen, 0);
    for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos) {
        const _schuetze& s = doc.SchuetzeAt(pos);
        if (!IsKursteilnehmer(s) || s.punkte <= 0) continue;
        auto it = listeVonId.find(s.sektion);
        if (it == listeVonId.end()) continue;
        liste[pos] = it->second;
        ++laenge[it->second];
    }
    size_t summe = 0;
    for (size_t l = 0; l < listen; ++l) {
        beginn[l] = summe;
        summe += laenge[l];
    }
    std::vector<int> punkte(summe);
    std::vector<size_t> fuell(beginn);
    for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos)
        if (liste[pos] >= 0) punkte[fuell[liste[pos]]++] = doc.SchuetzeAt(pos).punkte;
    for (size_t l = 0; l < listen; ++l)
        std::sort(punkte.begin() + beginn[l], punkte.begin() + beginn[l] + laenge[l],
                  std::greater<int>());

    // Every section's result, in document order, as CalcSektionsresultat computes it.
    std::vector<SektionEntry> entries;
    entries.reserve(sektionen.size());
    for (size_t pos = 0; pos < sektionen.size(); ++pos) {
        _sektion& sek = sektionen[pos];
        const int l = listeVonId.at(sek.id);
        if (sek.wettkampf == 0) {
            sek.resultat = 0.0;
        } else {
            bool geaendert = false;
            scoring_detail::ApplySektionsresultat(doc, sek, punkte.data() + beginn[l], laenge[l],
                                                  geaendert);
        }
        entries.push_back({sek.resultat, static_cast<int>(pos), l});
    }

    // Equal results: each tie-break counts both sections' competitors again, which
    // stores `wettkampf`, then B wins when any place within the shorter list favours B.
    const std::vector<int> sorted = ExchangeSort(
        entries, [](const SektionEntry& e) { return e.resultat; },
        [&](const SektionEntry& b, const SektionEntry& a) {
            sektionen[static_cast<size_t>(a.pos)].wettkampf = static_cast<int>(laenge[a.liste]);
            sektionen[static_cast<size_t>(b.pos)].wettkampf = static_cast<int>(laenge[b.liste]);
            const int* pa = punkte.data() + beginn[a.liste];
            const int* pb = punkte.data() + beginn[b.liste];
            const size_t kuerzer = std::min(laenge[a.liste], laenge[b.liste]);
            for (size_t k = 0; k < kuerzer; ++k)
                if (pb[k] > pa[k]) return true;
            return false;
        });
    return Positions(entries, sorted);
}

// The sections and groups of the document, the groups recomputed.
TeamFigures CopyTeams(const CKVDoc& doc) {
    TeamFigures t;
    t.sektionen.reserve(doc.SektionCount());
    for (const auto& s : doc.Sektionen()) t.sektionen.push_back(*s);
    t.gruppen.reserve(doc.GruppeCount());
    for (const auto& g : doc.Gruppen()) t.gruppen.push_back(*g);
    RechneGruppen(doc, t.gruppen);
    return t;
}

template <typename Record>
const Record* FindFirst(const std::vector<Record>& records, int id) {
    for (const Record& r : records)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

const _sektion* Rankings::FindSektion(int id) const {
    return FindFirst(sektionen, id);
}

const _gruppe* Rankings::FindGruppe(int id) const {
    return FindFirst(gruppen, id);
}

std::vector<int> EinzelOrder(const CKVDoc& doc, bool jugend) {
    return jugend ? SortSchuetzen(doc, IsJugendlicher, false)
                  : SortSchuetzen(doc, IsKursteilnehmer, false);
}

TeamFigures ComputeTeamFigures(const CKVDoc& doc) {
    TeamFigures t = CopyTeams(doc);
    // The sections' order is not kept, but its tie-breaks store what they count.
    SortSektionen(doc, t.sektionen);
    return t;
}

Rankings ComputeRankings(const CKVDoc& doc) {
    Rankings r;
    TeamFigures teams = CopyTeams(doc);
    r.sektionen = std::move(teams.sektionen);
    r.gruppen = std::move(teams.gruppen);
    r.orders.einzel = EinzelOrder(doc, false);
    r.orders.einzelJugend = EinzelOrder(doc, true);
    r.orders.gruppen = SortGruppen(r.gruppen, false);
    r.orders.gruppenJugend = SortGruppen(r.gruppen, true);
    r.orders.sektionen = SortSektionen(doc, r.sektionen);
    r.orders.leiter = SortSchuetzen(doc, IsLeiter, true);
    return r;
}

}  // namespace korvane
