#include "scoring/Ranglisten.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scoring/Resultate.h"
#include "scoring/ResultateIntern.h"

namespace korvane {

namespace {

// The exchange sort every order is built with. Each later entry that beats the entry
// at place i swaps with it; the entry at place i is held in a local while its row is
// scanned, which is the same sequence of swaps. Keep it: the order it leaves tied
// entries in is part of the result.
template <typename T, typename Beats>
void ExchangeSort(std::vector<T>& entries, Beats beats) {
    const size_t count = entries.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        T champion = entries[i];
        for (size_t j = i + 1; j < count; ++j) {
            if (beats(entries[j], champion)) std::swap(entries[j], champion);
        }
        entries[i] = champion;
    }
}

template <typename T>
std::vector<int> Positions(const std::vector<T>& entries) {
    std::vector<int> order;
    order.reserve(entries.size());
    for (const T& e : entries) order.push_back(e.pos);
    return order;
}

// Points then Tiefschuss in one signed 64-bit key, so that the common comparison is
// a single one.
int64_t PunkteKey(int punkte, int tiefschuss) {
    return static_cast<int64_t>(punkte) * (int64_t{1} << 32) +
           (static_cast<int64_t>(tiefschuss) - INT_MIN);
}

struct EinzelEntry {
    int64_t key;
    int pos;
    int birth;  // index into the birth dates of the sort, -1 without a valid date
};

// Individuals, youth individuals (younger first among equals) and leaders (older
// first among equals).
void SortSchuetzen(CKVDoc& doc, std::vector<int>& order, bool (*member)(const _schuetze&),
                   bool aelterZuerst) {
    std::vector<EinzelEntry> entries;
    std::vector<DateTime> births;
    for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos) {
        const _schuetze& s = doc.SchuetzeAt(pos);
        if (!member(s)) continue;
        int birth = -1;
        if (s.birthdate.valid) {
            birth = static_cast<int>(births.size());
            births.push_back(s.birthdate);
        }
        entries.push_back({PunkteKey(s.punkte, s.tiefschuss), static_cast<int>(pos), birth});
    }
    ExchangeSort(entries, [&](const EinzelEntry& b, const EinzelEntry& a) {
        if (b.key != a.key) return b.key > a.key;
        if (b.birth < 0 || a.birth < 0) return false;
        auto c = births[b.birth].CompareFields(births[a.birth]);
        return aelterZuerst ? c < 0 : c > 0;
    });
    order = Positions(entries);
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
    ExchangeSort(entries, [](const GruppenEntry& b, const GruppenEntry& a) {
        for (int k = 0; k < 5; ++k)
            if (b.werte[k] != a.werte[k]) return b.werte[k] > a.werte[k];
        return false;
    });
    (jugend ? doc.orders.gruppenJugend : doc.orders.gruppen) = Positions(entries);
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
    ExchangeSort(entries, [&](const SektionEntry& b, const SektionEntry& a) {
        if (b.resultat > a.resultat) return true;
        if (!(b.resultat == a.resultat)) return false;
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
    doc.orders.sektionen = Positions(entries);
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
