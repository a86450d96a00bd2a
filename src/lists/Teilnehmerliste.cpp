/*
 * Builds the participant list and the member lists of groups. Shooters are ordered by collation
 * keys, built once per shooter in KeyOf and compared with NameLess. TeilnehmerlisteRows sorts by
 * section position and then by name. GruppenMitgliederCells joins each group's members into one
 * text cell ordered by points. GruppenMitglieder returns member pointers in ranking order for the
 * group rankings.
 */
#include "lists/Teilnehmerliste.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "core/Collation.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "scoring/Ranglisten.h"

namespace korvane {

namespace {

// Shooters in the order a reader looks them up: by name, then first name. The key is
// made once per shooter, not per comparison.
struct NameKey {
    CollationKey key;
    const _schuetze* s;
};

NameKey KeyOf(const _schuetze& s) {
    return {CollationKey({s.name, s.vorname}), &s};
}

bool NameLess(const NameKey& a, const NameKey& b) {
    return a.key < b.key;
}

}  // namespace

std::vector<ColumnSpec> TeilnehmerlisteColumns() {
    constexpr ColumnAlign L = ColumnAlign::Left;
    constexpr ColumnAlign R = ColumnAlign::Right;
    constexpr CellKind N = CellKind::Number;
    return {{"Lizenz", 60, R, N},   {"Name", 150, L},
            {"Vorname", 120, L},    {"Jahrgang", 60, R, N},
            {"Geschlecht", 60, L},  {"Vereinsnummer", 80, L},
            {"Sektion", 200, L},    {"Kurs", 60, L},
            {"Resultat", 60, R, N}, {"Auszeichnung", 80, ColumnAlign::Center}};
}

std::vector<ListRow> TeilnehmerlisteRows(const CKVDoc& doc) {
    std::unordered_map<int, size_t> position;
    // A section's place is its index in the document. try_emplace keeps the first index when two
    // sections share an id.
    for (size_t i = 0; i < doc.SektionCount(); ++i) position.try_emplace(doc.SektionAt(i).id, i);
    // Shooters of a section that no longer exists come last.
    auto sektionRank = [&position](int id) {
        auto it = position.find(id);
        return it == position.end() ? SIZE_MAX : it->second;
    };
    std::vector<std::pair<size_t, NameKey>> order;
    order.reserve(doc.SchuetzeCount());
    for (const auto& s : doc.Schuetzen()) order.emplace_back(sektionRank(s->sektion), KeyOf(*s));
    // stable_sort keeps document order among shooters of the same section whose keys compare
    // equal.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return NameLess(a.second, b.second);
    });

    std::vector<ListRow> rows;
    rows.reserve(order.size());
    for (const auto& entry : order) {
        const _schuetze* s = entry.second.s;
        // SIZE_MAX marks a missing section, whose Vereinsnummer and Sektion cells stay empty.
        const _sektion* sektion = entry.first == SIZE_MAX ? nullptr : &doc.SektionAt(entry.first);
        // A licence of 0 or below and an invalid birth date give empty cells. Any shooter for whom
        // IsWeiblich is false is shown as "M".
        rows.push_back(
            {s->id,
             {s->lizenz > 0 ? NumberCell(s->lizenz) : std::string(), s->name, s->vorname,
              s->birthdate.valid ? NumberCell(s->Jahrgang()) : std::string(),
              s->IsWeiblich() ? "W" : "M", sektion ? sektion->vereinsnummer : std::string(),
              sektion ? sektion->name : std::string(), KursText(s->kurs), NumberCell(s->punkte),
              KranzCell(doc, *s)}});
    }
    return rows;
}

// Gives a cell for every nonzero gruppe a shooter names, whether or not the group record exists.
// Members run by points, highest first, then by name, e.g. "Meier Hans (92), Abt Eva (88)".
std::unordered_map<int, std::string> GruppenMitgliederCells(const CKVDoc& doc) {
    std::unordered_map<int, std::vector<NameKey>> members;
    for (const auto& s : doc.Schuetzen())
        if (s->gruppe != 0) members[s->gruppe].push_back(KeyOf(*s));
    std::unordered_map<int, std::string> cells;
    cells.reserve(members.size());
    for (auto& [gruppe, list] : members) {
        std::stable_sort(list.begin(), list.end(), [](const NameKey& a, const NameKey& b) {
            if (a.s->punkte != b.s->punkte) return a.s->punkte > b.s->punkte;
            return NameLess(a, b);
        });
        std::string& cell = cells[gruppe];
        for (const NameKey& key : list) {
            const _schuetze* s = key.s;
            if (!cell.empty()) cell += ", ";
            cell += NameCell(*s) + " (" + NumberCell(s->punkte) + ")";
        }
    }
    return cells;
}

// Starts with an entry for each group of the rankings that has a nonzero id and the requested
// youth flag, so a group without members still gets an empty list.
std::unordered_map<int, std::vector<const _schuetze*>> GruppenMitglieder(const CKVDoc& doc,
                                                                         const Rankings& rankings,
                                                                         bool jugend) {
    std::unordered_map<int, std::vector<const _schuetze*>> members;
    for (const _gruppe& g : rankings.gruppen)
        if (g.id != 0 && g.IsJugend() == jugend) members.try_emplace(g.id);
    std::unordered_set<const _schuetze*> ranked;
    // Members found in the individual order come first, in that order, so each group's list
    // follows the ranks.
    for (int pos : jugend ? rankings.orders.einzelJugend : rankings.orders.einzel) {
        const _schuetze* s = RankedRecord(doc.Schuetzen(), pos);
        auto it = s ? members.find(s->gruppe) : members.end();
        if (it == members.end()) continue;
        it->second.push_back(s);
        ranked.insert(s);
    }
    // Members missing from that order are placed in name order.
    std::vector<NameKey> others;
    for (const auto& s : doc.Schuetzen())
        if (members.contains(s->gruppe) && !ranked.contains(s.get())) others.push_back(KeyOf(*s));
    std::stable_sort(others.begin(), others.end(), NameLess);
    for (const NameKey& key : others) {
        std::vector<const _schuetze*>& list = members[key.s->gruppe];
        // Each is inserted before the first member with fewer points, so it lands after all
        // members with equal or more. Into 90, 80, 80, a member with 80 goes last and one with 85
        // goes second.
        const auto place = std::find_if(list.begin(), list.end(), [&key](const _schuetze* m) {
            return m->punkte < key.s->punkte;
        });
        list.insert(place, key.s);
    }
    return members;
}

}  // namespace korvane
