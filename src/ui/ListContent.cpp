/*
 * Builds what the list pane shows for a node code of the navigation tree. ColumnsFor gives the
 * columns (title, width, alignment) and RowsFor gives the rows in the order they are first shown.
 * For ranking nodes RowsFor first runs the sorts on the document and then reads the index orders
 * they leave in doc.orders. EntryCells rebuilds a single row of an entry list. Its cells must line
 * up with RowsFor's for the same node and with ColumnsFor's titles. Numbers become decimal text,
 * and names stay in the document's own bytes.
 */
#include "ui/ListContent.h"

#include <memory>
#include <unordered_map>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

constexpr ColumnAlign L = ColumnAlign::Left;
constexpr ColumnAlign R = ColumnAlign::Right;
constexpr ColumnAlign C = ColumnAlign::Center;

// ColumnsFor and SektionCells both ask this, so the section list always has as many cells per row
// as columns: four, or seven in this county.
bool ShowsPunkteColumns(const CKVDoc& doc) {
    return doc.county == kCountyQuarnholt;
}

std::string Num(int v) {
    return std::to_string(v);
}

std::vector<std::string> SektionCells(const CKVDoc& doc, const _sektion& s) {
    std::vector<std::string> cells{s.name, Num(s.kursbestand), Num(s.wettkampf),
                                   Num(s.zaehlresultate)};
    if (ShowsPunkteColumns(doc)) {
        cells.push_back(Num(s.oppoints));
        cells.push_back(Num(s.fspoints));
        cells.push_back(Num(s.wspoints));
    }
    return cells;
}

std::vector<std::string> GruppeCells(const CKVDoc& doc, const _gruppe& g) {
    return {SektionCell(doc, g.sektion), g.name, Num(g.punkte)};
}

std::vector<std::string> SchuetzeCells(const CKVDoc& doc, const _schuetze& s) {
    return {Num(s.lizenz),
            NameCell(s),
            FormatDate(s.birthdate),
            KursText(s.kurs),
            SektionCell(doc, s.sektion),
            Num(s.punkte)};
}

std::string KranzCell(const CKVDoc& doc, const _schuetze& s) {
    // A shooter for whom HasKranz holds gets "KA"; every other shooter gets an empty cell.
    return HasKranz(doc, s) ? "KA" : "";
}

// Names are looked up for every row; an index keeps a fill linear. Like the
// document's own lookups it finds the first record with an id.
template <typename Record>
class NameIndex {
public:
    // try_emplace keeps the first record of a duplicate id. Only pointers to the names are stored,
    // so the index is valid only while the list is unchanged, which holds within one RowsFor call.
    explicit NameIndex(const std::vector<std::unique_ptr<Record>>& list) {
        index_.reserve(list.size());
        for (const auto& r : list) index_.try_emplace(r->id, &r->name);
    }
    const std::string& Get(int id) const {
        auto it = index_.find(id);
        // An unknown id returns the member empty_, so the cell is empty and the reference stays
        // valid while the index does.
        return it == index_.end() ? empty_ : *it->second;
    }

private:
    std::unordered_map<int, const std::string*> index_;
    std::string empty_;
};

}  // namespace

std::string KursText(int kurs) {
    // Courses 1 to 6 read "Kurs 1" to "Kurs 6". The youth and leader codes have their own texts,
    // and any other value gives an empty cell.
    if (kurs >= 1 && kurs <= 6) return "Kurs " + Num(kurs);
    if (kurs == kKursJugend) return "U15";
    if (kurs == kKursLeiter) return "Leiter";
    return {};
}

std::string NameCell(const _schuetze& s) {
    return s.name + " " + s.vorname;
}

std::string SektionCell(const CKVDoc& doc, int sektionId) {
    const _sektion* s = doc.FindSektion(sektionId);
    return s ? s->name : std::string();
}

std::string GruppeCell(const CKVDoc& doc, int gruppeId) {
    const _gruppe* g = doc.FindGruppe(gruppeId);
    return g ? g->name : std::string();
}

std::string RangCell(size_t position) {
    // The position starts at 0 and the rank at 1: position 0 gives "1.", position 11 gives "12.".
    return Num(static_cast<int>(position) + 1) + ".";
}

std::vector<ColumnSpec> ColumnsFor(int nodeCode, const CKVDoc& doc) {
    switch (nodeCode) {
        case node::kSektionen: {
            std::vector<ColumnSpec> c{{"Sektion", 250, L},
                                      {"Kursbestand", 80, R},
                                      {"Teilnehmer", 80, R},
                                      {"Zählresultate", 80, R}};
            if (ShowsPunkteColumns(doc)) {
                c.push_back({"Punkte OP", 80, R});
                c.push_back({"Punkte FS", 80, R});
                c.push_back({"Punkte WS", 80, R});
            }
            return c;
        }
        case node::kGruppen:
            return {{"Sektion", 200, L}, {"Gruppenname", 200, L}, {"Punkte", 60, R}};
        case node::kSchuetzen:
            return {{"Lizenz", 60, L}, {"Name", 200, L},    {"Geburtsdatum", 80, L},
                    {"Kurs", 80, L},   {"Sektion", 200, L}, {"Punkte", 60, R}};
        case node::kSektionsrangliste:
            return {{"Rang", 50, L},       {"Sektion", 250, L},      {"Kursbestand", 80, R},
                    {"Teilnehmer", 80, R}, {"Zählresultate", 80, R}, {"Punkte", 80, R}};
        case node::kGruppenrangliste:
        case node::kGruppenranglisteJugend:
            return {{"Rang", 50, L},
                    {"Sektion", 200, L},
                    {"Gruppenname", 200, L},
                    {"Best.Res.", 80, R},
                    {"Punkte", 80, R}};
        case node::kEinzelrangliste:
        case node::kEinzelranglisteJugend:
            return {{"Rang", 50, L}, {"Name", 200, L},       {"Geburtsdatum", 80, L},
                    {"Kurs", 80, L}, {"Sektion", 200, L},    {"Punkte", 60, R},
                    {"TS", 60, R},   {"Auszeichnung", 80, C}};
        case node::kLeiterrangliste:
            return {{"Rang", 50, L},
                    {"Name", 200, L},
                    {"Geburtsdatum", 80, L},
                    {"Sektion", 200, L},
                    {"Punkte", 60, R}};
    }
    // Section nodes and kAlleSektionen are both above kSektionBase and share the per-section
    // ranking columns. Codes that fit no case, such as kWettschiessen, get no columns.
    if (nodeCode > node::kSektionBase)
        return {{"Rang", 50, L},         {"Name", 200, L},       {"Geburtsdatum", 80, L},
                {"Kurs", 60, L},         {"Punkte", 60, R},      {"TS", 60, R},
                {"Auszeichnung", 80, C}, {"Gruppenname", 200, L}};
    return {};
}

std::vector<std::string> EntryCells(int nodeCode, int id, const CKVDoc& doc) {
    switch (nodeCode) {
        case node::kSektionen:
            // An id that no record has falls through to an empty vector, as it does for any other
            // node code.
            if (const _sektion* s = doc.FindSektion(id)) return SektionCells(doc, *s);
            break;
        case node::kGruppen:
            if (const _gruppe* g = doc.FindGruppe(id)) return GruppeCells(doc, *g);
            break;
        case node::kSchuetzen:
            if (const _schuetze* s = doc.FindSchuetze(id)) return SchuetzeCells(doc, *s);
            break;
    }
    return {};
}

// doc is non-const because the sorts write doc.orders and can change stored figures.
std::vector<ListRow> RowsFor(int nodeCode, CKVDoc& doc) {
    std::vector<ListRow> rows;
    auto add = [&rows](int id, std::vector<std::string> cells) {
        rows.push_back(ListRow{id, std::move(cells)});
    };
    // Built once per call before the switch, even for the cases that do not read it.
    NameIndex<_sektion> sektionen(doc.Sektionen());

    switch (nodeCode) {
        case node::kSektionen:
            rows.reserve(doc.SektionCount());
            for (const auto& s : doc.Sektionen()) add(s->id, SektionCells(doc, *s));
            return rows;
        case node::kGruppen:
            rows.reserve(doc.GruppeCount());
            for (const auto& g : doc.Gruppen())
                add(g->id, {sektionen.Get(g->sektion), g->name, Num(g->punkte)});
            return rows;
        case node::kSchuetzen:
            rows.reserve(doc.SchuetzeCount());
            for (const auto& s : doc.Schuetzen())
                add(s->id, {Num(s->lizenz), NameCell(*s), FormatDate(s->birthdate),
                            KursText(s->kurs), sektionen.Get(s->sektion), Num(s->punkte)});
            return rows;
        case node::kSektionsrangliste: {
            SortSektionen(doc);
            const std::vector<int>& order = doc.orders.sektionen;
            for (size_t i = 0; i < order.size(); ++i) {
                // The order holds indices into the section list, not ids.
                const _sektion& s = doc.SektionAt(static_cast<size_t>(order[i]));
                // A section with no participants gets no row, but later rows keep their position i
                // in the full order as their rank.
                if (s.wettkampf <= 0) continue;
                // The result is shown with three decimals: 95.5 gives "95.500".
                add(s.id, {RangCell(i), s.name, Num(s.kursbestand), Num(s.wettkampf),
                           Num(s.zaehlresultate), Format("%.3f", s.resultat)});
            }
            return rows;
        }
        case node::kGruppenrangliste:
        case node::kGruppenranglisteJugend: {
            const bool jugend = nodeCode == node::kGruppenranglisteJugend;
            // The individual ranking of the same set (adult or youth) is sorted before the groups,
            // and the group order is then read from the matching orders vector.
            SortEinzel(doc, jugend);
            SortGruppen(doc, jugend);
            const std::vector<int>& order = jugend ? doc.orders.gruppenJugend : doc.orders.gruppen;
            rows.reserve(order.size());
            for (size_t i = 0; i < order.size(); ++i) {
                const _gruppe& g = doc.GruppeAt(static_cast<size_t>(order[i]));
                add(g.id, {RangCell(i), sektionen.Get(g.sektion), g.name, Num(g.hoechstresultat),
                           Num(g.punkte)});
            }
            return rows;
        }
        case node::kEinzelrangliste:
        case node::kEinzelranglisteJugend: {
            const bool jugend = nodeCode == node::kEinzelranglisteJugend;
            SortEinzel(doc, jugend);
            const std::vector<int>& order = jugend ? doc.orders.einzelJugend : doc.orders.einzel;
            rows.reserve(order.size());
            for (size_t i = 0; i < order.size(); ++i) {
                const _schuetze& s = doc.SchuetzeAt(static_cast<size_t>(order[i]));
                add(s.id, {RangCell(i), NameCell(s), FormatDate(s.birthdate), KursText(s.kurs),
                           sektionen.Get(s.sektion), Num(s.punkte), Num(s.tiefschuss),
                           KranzCell(doc, s)});
            }
            return rows;
        }
        case node::kLeiterrangliste: {
            SortLeiter(doc);
            const std::vector<int>& order = doc.orders.leiter;
            rows.reserve(order.size());
            for (size_t i = 0; i < order.size(); ++i) {
                const _schuetze& s = doc.SchuetzeAt(static_cast<size_t>(order[i]));
                add(s.id, {RangCell(i), NameCell(s), FormatDate(s.birthdate),
                           sektionen.Get(s.sektion), Num(s.punkte)});
            }
            return rows;
        }
    }
    // "Alle Sektionen" only serves printing: its columns but no rows.
    if (nodeCode > node::kSektionBase && nodeCode != node::kAlleSektionen) {
        // Node code 105 stands for the section with id 5.
        const int sektionId = nodeCode - node::kSektionBase;
        NameIndex<_gruppe> gruppen(doc.Gruppen());
        SortEinzel(doc, false);
        const std::vector<int>& order = doc.orders.einzel;
        for (size_t i = 0; i < order.size(); ++i) {
            const _schuetze& s = doc.SchuetzeAt(static_cast<size_t>(order[i]));
            // Shooters of other sections are skipped without giving up their place.
            if (s.sektion != sektionId) continue;
            // The rank is the place in the whole individual ranking.
            add(s.id, {RangCell(i), NameCell(s), FormatDate(s.birthdate), KursText(s.kurs),
                       Num(s.punkte), Num(s.tiefschuss), KranzCell(doc, s),
                       s.gruppe == 0 ? std::string() : gruppen.Get(s.gruppe)});
        }
    }
    // kAlleSektionen and any code that matches nothing return no rows.
    return rows;
}

}  // namespace korvane
