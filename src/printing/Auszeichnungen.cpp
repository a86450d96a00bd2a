/*
 * Collects the award winners along the individual and youth rankings, grouped by section and
 * course, and flattens them into printed lines. AuszeichnungenFor fills per-section slots and
 * counts the course and youth totals while walking, then moves the filled slots into the list.
 * ZeilenOf points into that list, so the list must outlive the lines and must not change under
 * them.
 */
#include "printing/Auszeichnungen.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/KVDoc.h"
#include "lists/RanglistenZeilen.h"
#include "printing/PrintJob.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace korvane {

int AuszeichnungSektion::Anzahl() const {
    size_t n = 0;
    for (const AuszeichnungKurs& k : kurse) n += k.schuetzen.size();
    return static_cast<int>(n);
}

int Auszeichnungsliste::KurseTotal() const {
    return std::accumulate(kurse.begin(), kurse.end(), 0);
}

Auszeichnungsliste AuszeichnungenFor(const CKVDoc& doc, const Rankings& rankings) {
    Auszeichnungsliste liste;
    std::unordered_map<int, size_t> index;
    for (const _sektion* s : SektionenNachName(doc)) {
        // A duplicate section id keeps its first position.
        index.try_emplace(s->id, liste.sektionen.size());
        liste.sektionen.push_back(AuszeichnungSektion{s, {}});
    }
    // Slot per section and course: 0..5 the courses, 6 the youth.
    std::vector<std::array<std::vector<AuszeichnungSchuetze>, 7>> slots(liste.sektionen.size() + 1);
    auto walk = [&](const std::vector<int>& order) {
        // i is the place in the walked order and becomes the printed rank position, so each slot
        // fills in ranking order.
        for (size_t i = 0; i < order.size(); ++i) {
            const _schuetze* s = RankedRecord(doc.Schuetzen(), order[i]);
            if (!s || s->kurs < 1 || s->kurs > kKursJugend || !HasKranz(doc, *s)) continue;
            const auto it = index.find(s->sektion);
            const size_t sektion = it == index.end() ? liste.sektionen.size() : it->second;
            slots[sektion][static_cast<size_t>(s->kurs - 1)].push_back({s, i});
            if (s->kurs == kKursJugend)
                ++liste.jugend;
            else
                ++liste.kurse[static_cast<size_t>(s->kurs - 1)];
        }
    };
    walk(rankings.orders.einzel);
    walk(rankings.orders.einzelJugend);
    // The row of shooters without a section becomes a section only when it holds someone, and that
    // also lets the loop below reach the row.
    if (!std::all_of(slots.back().begin(), slots.back().end(),
                     [](const auto& slot) { return slot.empty(); }))
        liste.sektionen.push_back(AuszeichnungSektion{nullptr, {}});
    for (size_t i = 0; i < liste.sektionen.size(); ++i)
        for (size_t k = 0; k < slots[i].size(); ++k)
            if (!slots[i][k].empty())
                liste.sektionen[i].kurse.push_back(
                    {static_cast<int>(k) + 1, std::move(slots[i][k])});
    return liste;
}

std::vector<AuszeichnungZeile> ZeilenOf(const Auszeichnungsliste& liste) {
    using Art = AuszeichnungZeile::Art;
    std::vector<AuszeichnungZeile> zeilen;
    for (const AuszeichnungSektion& s : liste.sektionen) {
        zeilen.push_back({Art::Sektion, &s, nullptr, nullptr, false});
        if (s.kurse.empty()) zeilen.push_back({Art::Keine, &s, nullptr, nullptr, false});
        for (const AuszeichnungKurs& k : s.kurse) {
            zeilen.push_back({Art::Kurs, &s, &k, nullptr, false});
            for (const AuszeichnungSchuetze& a : k.schuetzen)
                zeilen.push_back({Art::Schuetze, &s, &k, &a, false});
        }
        // Every section has at least its heading line, so back() always exists here.
        zeilen.back().letzte = true;
    }
    return zeilen;
}

}  // namespace korvane
