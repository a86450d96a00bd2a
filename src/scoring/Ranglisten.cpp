#include "scoring/Ranglisten.h"

#include <algorithm>
#include <climits>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scoring/Resultate.h"
#include "scoring/ResultateIntern.h"

namespace korvane {

namespace {

// The exchange sort every order is built with: for each place i from the first, each
// later entry that beats the entry at place i swaps with it. Keep it: the order it
// leaves tied entries in is part of the result.
//
// An entry beats another when its primary key is greater, or when the primary keys
// are equal and `tieBeats` says so; `tieBeats` therefore runs for exactly the pairs
// the plain sort would break a tie for (the section tie-break has side effects). The
// entries themselves stay where they are: the sort moves their primary keys and
// indices in two plain arrays, and the entry at place i is held in locals while its
// row is scanned, which is the same sequence of swaps. Returns the indices of the
// entries, best first.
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

// Points then Tiefschuss in one signed 64-bit key, so that the common comparison is
// a single one.
int64_t PunkteKey(int punkte, int tiefschuss) {
    return static_cast<int64_t>(punkte) * (int64_t{1} << 32) +
           (static_cast<int64_t>(tiefschuss) - INT_MIN);
}

// A birth date packed into one integer that orders like the field-wise comparison;
// dates with a field outside the usual ranges (only from a foreign file) fall back to
// the field-wise comparison.
std::optional<int64_t> PackBirthdate(const DateTime& d) {
    const int felder[] = {d.month, d.day, d.hour, d.minute, d.second};
    if (d.year < 0 || d.year > 99999 || d.millisecond < 0 || d.millisecond > 999)
        return std::nullopt;
    int64_t key = d.year;
    for (int f : felder) {
        if (f < 0 || f > 99) return std::nullopt;
        key = key * 100 + f;
    }
    return key * 1000 + d.millisecond;
}

struct EinzelEntry {
    int64_t key;       // PunkteKey
    int64_t birthKey;  // the packed birth date when `birth` is kBirthPacked
    int pos;
    int birth;  // kBirthNone, kBirthPacked, or kBirthIrregular (compared field by field)
};
constexpr int kBirthNone = 0;
constexpr int kBirthPacked = 1;
constexpr int kBirthIrregular = 2;

// Individuals, youth individuals (younger first among equals) and leaders (older
// first among equals).
void SortSchuetzen(CKVDoc& doc, std::vector<int>& order, bool (*member)(const _schuetze&),
                   bool aelterZuerst) {
    std::vector<EinzelEntry> entries;
    for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos) {
        const _schuetze& s = doc.SchuetzeAt(pos);
        if (!member(s)) continue;
        EinzelEntry e{PunkteKey(s.punkte, s.tiefschuss), 0, static_cast<int>(pos), kBirthNone};
        if (s.birthdate.valid) {
            auto packed = PackBirthdate(s.birthdate);
            e.birthKey = packed.value_or(0);
            e.birth = packed ? kBirthPacked : kBirthIrregular;
        }
        entries.push_back(e);
    }
    const std::vector<int> sorted = ExchangeSort(
        entries, [](const EinzelEntry& e) { return e.key; },
        [&](const EinzelEntry& b, const EinzelEntry& a) {
            if (b.birth == kBirthNone || a.birth == kBirthNone) return false;
            std::strong_ordering c = b.birthKey <=> a.birthKey;
            if (b.birth == kBirthIrregular || a.birth == kBirthIrregular)
                c = doc.SchuetzeAt(static_cast<size_t>(b.pos))
                        .birthdate.CompareFields(
                            doc.SchuetzeAt(static_cast<size_t>(a.pos)).birthdate);
            return aelterZuerst ? c < 0 : c > 0;
        });
    order = Positions(entries, sorted);
}

struct GruppenEntry {
    int werte[5];  // punkte, then the four best results
    int pos;
};

struct SektionEntry {
    double resultat;
    int pos;
    int liste;  // index of the section's points list
};

}  // namespace

void SortEinzel(CKVDoc& doc, bool jugend) {
    if (jugend)
        SortSchuetzen(
            doc, doc.orders.einzelJugend, [](const _schuetze& s) { return s.kurs == kKursJugend; },
            false);
    else
        SortSchuetzen(
            doc, doc.orders.einzel, [](const _schuetze& s) { return IsKursteilnehmer(s); }, false);
}

void SortLeiter(CKVDoc& doc) {
    SortSchuetzen(
        doc, doc.orders.leiter, [](const _schuetze& s) { return s.kurs == kKursLeiter; }, true);
}

void SortGruppen(CKVDoc& doc, bool jugend) {
    // Recompute every group of the kind (as CalcGruppe does, one walk over the
    // shooters for all of them).
    std::unordered_map<int, size_t> sammlerIndex;
    std::vector<scoring_detail::GruppenSammler> sammler;
    for (const auto& g : doc.Gruppen()) {
        if (g->IsJugend() != jugend || g->id == 0) continue;
        if (sammlerIndex.try_emplace(g->id, sammler.size()).second) sammler.emplace_back();
    }
    for (const auto& s : doc.Schuetzen()) {
        if (s->gruppe == 0) continue;
        auto it = sammlerIndex.find(s->gruppe);
        if (it != sammlerIndex.end()) sammler[it->second].Add(s->punkte);
    }

    std::vector<GruppenEntry> entries;
    for (size_t pos = 0; pos < doc.GruppeCount(); ++pos) {
        _gruppe& g = doc.GruppeAt(pos);
        if (g.IsJugend() != jugend) continue;
        if (g.id != 0) scoring_detail::ApplyGruppe(doc, g, sammler[sammlerIndex.at(g.id)]);
        if (!g.vollstaendig) continue;
        entries.push_back(
            {{g.punkte, g.hoechstresultat, g.zweitresultat, g.drittresultat, g.viertresultat},
             static_cast<int>(pos)});
    }
    const std::vector<int> sorted = ExchangeSort(
        entries, [](const GruppenEntry& e) { return e.werte[0]; },
        [](const GruppenEntry& b, const GruppenEntry& a) {
            for (int k = 1; k < 5; ++k)
                if (b.werte[k] != a.werte[k]) return b.werte[k] > a.werte[k];
            return false;
        });
    (jugend ? doc.orders.gruppenJugend : doc.orders.gruppen) = Positions(entries, sorted);
}

void SortSektionen(CKVDoc& doc) {
    // The points of every section's competitors, best first, gathered in one walk and
    // kept in one flat array: the results and every tie-break read them from there.
    std::unordered_map<int, int> listeVonId;
    std::vector<size_t> beginn;
    for (const auto& sek : doc.Sektionen())
        if (listeVonId.try_emplace(sek->id, static_cast<int>(beginn.size())).second)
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
    entries.reserve(doc.SektionCount());
    for (size_t pos = 0; pos < doc.SektionCount(); ++pos) {
        _sektion& sek = doc.SektionAt(pos);
        const int l = listeVonId.at(sek.id);
        if (sek.wettkampf == 0) {
            sek.resultat = 0.0;
            doc.SetModified(true);
        } else {
            scoring_detail::ApplySektionsresultat(doc, sek, punkte.data() + beginn[l], laenge[l]);
        }
        entries.push_back({sek.resultat, static_cast<int>(pos), l});
    }

    // Equal results: each tie-break counts both sections' competitors again, which
    // stores `wettkampf` and marks the document, then B wins when any place within
    // the shorter list favours B.
    const std::vector<int> sorted = ExchangeSort(
        entries, [](const SektionEntry& e) { return e.resultat; },
        [&](const SektionEntry& b, const SektionEntry& a) {
            doc.SektionAt(static_cast<size_t>(a.pos)).wettkampf = static_cast<int>(laenge[a.liste]);
            doc.SektionAt(static_cast<size_t>(b.pos)).wettkampf = static_cast<int>(laenge[b.liste]);
            doc.SetModified(true);
            const int* pa = punkte.data() + beginn[a.liste];
            const int* pb = punkte.data() + beginn[b.liste];
            const size_t kuerzer = std::min(laenge[a.liste], laenge[b.liste]);
            for (size_t k = 0; k < kuerzer; ++k)
                if (pb[k] > pa[k]) return true;
            return false;
        });
    doc.orders.sektionen = Positions(entries, sorted);
}

void SortRanglisten(CKVDoc& doc) {
    SortEinzel(doc, false);
    SortEinzel(doc, true);
    SortGruppen(doc, false);
    SortGruppen(doc, true);
    SortSektionen(doc);
    SortLeiter(doc);
}

}  // namespace korvane
