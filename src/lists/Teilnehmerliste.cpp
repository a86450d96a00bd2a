#include "lists/Teilnehmerliste.h"

#include <algorithm>
#include <memory>

#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane {

namespace {

// Record texts in the order a reader looks them up: without case for letters and
// umlauts, then byte for byte so that the order is total.
bool NameLess(const _schuetze& a, const _schuetze& b) {
    auto key = [](const _schuetze& s) {
        std::string k;
        for (char c : s.name) k += static_cast<char>(LowerCp1252(static_cast<unsigned char>(c)));
        k += '\x01';
        for (char c : s.vorname) k += static_cast<char>(LowerCp1252(static_cast<unsigned char>(c)));
        return k;
    };
    const std::string ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    if (a.name != b.name) return a.name < b.name;
    return a.vorname < b.vorname;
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
    for (size_t i = 0; i < doc.SektionCount(); ++i) position.try_emplace(doc.SektionAt(i).id, i);
    // Shooters of a section that no longer exists come last.
    auto sektionRank = [&position](int id) {
        auto it = position.find(id);
        return it == position.end() ? SIZE_MAX : it->second;
    };
    std::vector<const _schuetze*> order;
    order.reserve(doc.SchuetzeCount());
    for (const auto& s : doc.Schuetzen()) order.push_back(s.get());
    std::stable_sort(order.begin(), order.end(), [&](const _schuetze* a, const _schuetze* b) {
        const size_t ra = sektionRank(a->sektion), rb = sektionRank(b->sektion);
        if (ra != rb) return ra < rb;
        return NameLess(*a, *b);
    });

    std::vector<ListRow> rows;
    rows.reserve(order.size());
    for (const _schuetze* s : order) {
        const _sektion* sektion = doc.FindSektion(s->sektion);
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

std::unordered_map<int, std::string> GruppenMitgliederCells(const CKVDoc& doc) {
    std::unordered_map<int, std::vector<const _schuetze*>> members;
    for (const auto& s : doc.Schuetzen())
        if (s->gruppe != 0) members[s->gruppe].push_back(s.get());
    std::unordered_map<int, std::string> cells;
    cells.reserve(members.size());
    for (auto& [gruppe, list] : members) {
        std::stable_sort(list.begin(), list.end(), [](const _schuetze* a, const _schuetze* b) {
            if (a->punkte != b->punkte) return a->punkte > b->punkte;
            return NameLess(*a, *b);
        });
        std::string& cell = cells[gruppe];
        for (const _schuetze* s : list) {
            if (!cell.empty()) cell += ", ";
            cell += NameCell(*s) + " (" + NumberCell(s->punkte) + ")";
        }
    }
    return cells;
}

}  // namespace korvane
