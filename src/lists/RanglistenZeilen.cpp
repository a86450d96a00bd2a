/*
 * Builds the columns and text cells of every list a node code names. The three entry lists come
 * straight from the document, the rankings come from a Rankings order, and one section's shooters
 * are a cut of the individual ranking. RowsFor is the entry point: for ranking and section nodes
 * it computes rankings and hands them to RankingRows, which picks the order with OrderOf and walks
 * it with ForEachRanked. Section node codes are encoded by SektionNode and decoded by
 * SektionOfNode. Each cell vector built here matches, in length and order, the column set
 * ColumnsFor gives for the same node.
 */
#include "lists/RanglistenZeilen.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// Shorthands that keep each column table below on a line or two.
constexpr ColumnAlign L = ColumnAlign::Left;
constexpr ColumnAlign R = ColumnAlign::Right;
constexpr ColumnAlign C = ColumnAlign::Center;
constexpr CellKind N = CellKind::Number;
constexpr CellKind Rk = CellKind::Rank;
constexpr CellKind D = CellKind::Date;

// Decides the three extra point columns. SektionCells and ColumnsFor both ask it, so section rows
// and their header keep the same width.
bool ShowsPunkteColumns(const CKVDoc& doc) {
    return doc.county == kCountyQuarnholt;
}

// Cells in the order of the kSektionen columns: name, Kursbestand, Teilnehmer, Zählresultate, then
// the three point columns when shown.
std::vector<std::string> SektionCells(const CKVDoc& doc, const _sektion& s) {
    std::vector<std::string> cells{s.name, NumberCell(s.kursbestand), NumberCell(s.wettkampf),
                                   NumberCell(s.zaehlresultate)};
    if (ShowsPunkteColumns(doc)) {
        cells.push_back(NumberCell(s.oppoints));
        cells.push_back(NumberCell(s.fspoints));
        cells.push_back(NumberCell(s.wspoints));
    }
    return cells;
}

// Names are looked up for every row; an index keeps a fill linear. Like the
// document's own lookups it finds the first record with an id.
template <typename Record>
class NameIndex {
public:
    explicit NameIndex(const std::vector<std::unique_ptr<Record>>& list) {
        index_.reserve(list.size());
        // try_emplace keeps the first record of an id, so a duplicate id shows the earlier name.
        // The index holds pointers into the list's names, so the list must not change while the
        // index is in use.
        for (const auto& r : list) index_.try_emplace(r->id, &r->name);
    }
    explicit NameIndex(const std::vector<Record>& list) {
        index_.reserve(list.size());
        for (const Record& r : list) index_.try_emplace(r.id, &r.name);
    }
    // An unknown id yields a reference to the empty member, which lives as long as the index.
    const std::string& Get(int id) const {
        auto it = index_.find(id);
        return it == index_.end() ? empty_ : *it->second;
    }

private:
    std::unordered_map<int, const std::string*> index_;
    std::string empty_;
};

// The records an order names, with their rank positions. An order computed before a
// delete may name positions past the end of a list; those are skipped.
template <typename List, typename Add>
void ForEachRanked(const std::vector<int>& order, const List& list, Add add) {
    // i is the place in the order, not a count of rows added, so a skipped position leaves a gap.
    // With positions {3, 9, 1} and 9 past the end, the rows are ranked "1." and "3.".
    for (size_t i = 0; i < order.size(); ++i)
        if (const auto* r = RankedRecord(list, order[i])) add(i, *r);
}

// Every section node shares the whole individual order and filters it by section later. Other
// codes, including "Alle Sektionen" and the entry lists, get null and therefore no ranking rows.
const std::vector<int>* OrderOf(NodeCode code, const Rankings& rankings) {
    const RankingOrders& o = rankings.orders;
    switch (code) {
        case node::kSektionsrangliste:
            return &o.sektionen;
        case node::kGruppenrangliste:
            return &o.gruppen;
        case node::kGruppenranglisteJugend:
            return &o.gruppenJugend;
        case node::kEinzelrangliste:
            return &o.einzel;
        case node::kEinzelranglisteJugend:
            return &o.einzelJugend;
        case node::kLeiterrangliste:
            return &o.leiter;
    }
    return IsSektionNode(code) ? &o.einzel : nullptr;
}

}  // namespace

// Ids 1 to 899 get 100 + id, so 42 gives 142. Any other id, such as 950, 0 or a negative one, gets
// kSektionWide + id, which lies far above 1000, so the two ranges never meet each other or the
// fixed codes.
NodeCode SektionNode(int sektionId) {
    if (sektionId >= 1 && sektionId < node::kAlleSektionen - node::kSektionBase)
        return node::kSektionBase + sektionId;
    return node::kSektionWide + sektionId;
}

// Reverses SektionNode. Codes 101 to 999 give ids 1 to 899. Any other code is read as kSektionWide
// + id and accepted only when that id fits an int and lies outside 1..899. This rejects 100, 1000
// and the fixed codes, whose offset from kSektionWide is far below the int range, and it gives
// each section a single code.
std::optional<int> SektionOfNode(NodeCode code) {
    if (code > node::kSektionBase && code < node::kAlleSektionen)
        return static_cast<int>(code - node::kSektionBase);
    const NodeCode id = code - node::kSektionWide;
    if (id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max() &&
        (id < 1 || id >= node::kAlleSektionen - node::kSektionBase))
        return static_cast<int>(id);
    return std::nullopt;
}

bool IsSektionNode(NodeCode code) {
    return SektionOfNode(code).has_value();
}

// Only fixed codes have titles; section nodes and unknown codes fall out of the switch to an empty
// string.
std::string NodeTitle(NodeCode code) {
    switch (code) {
        case node::kWettschiessen:
            return "Wettschiessen";
        case node::kErfassen:
            return "Erfassen";
        case node::kAuswertung:
            return "Auswertung";
        case node::kSektionen:
            return "Sektionen";
        case node::kGruppen:
            return "Gruppen";
        case node::kSchuetzen:
            return "Schützen";
        case node::kSektionsrangliste:
            return "Sektionsrangliste";
        case node::kGruppenrangliste:
            return "Gruppenrangliste";
        case node::kEinzelrangliste:
            return "Einzelrangliste";
        case node::kLeiterrangliste:
            return "Leiterrangliste";
        case node::kGruppenranglisteJugend:
            return "Gruppenrangliste Jugendliche";
        case node::kEinzelranglisteJugend:
            return "Einzelrangliste Jugendliche";
        case node::kAlleSektionen:
            return "Alle Sektionen";
    }
    return {};
}

std::string NumberCell(int value) {
    return std::to_string(value);
}

// Courses 1 to 6 read "Kurs n", the youth and leader course constants have texts of their own, and
// any other value gives an empty cell.
std::string KursText(int kurs) {
    if (kurs >= 1 && kurs <= 6) return "Kurs " + NumberCell(kurs);
    if (kurs == kKursJugend) return "U15";
    if (kurs == kKursLeiter) return "Leiter";
    return {};
}

std::string NameCell(const _schuetze& s) {
    return s.name + " " + s.vorname;
}

// An id no section has gives an empty cell instead of a lookup failure; GruppeCell does the same
// for groups.
std::string SektionCell(const CKVDoc& doc, int sektionId) {
    const _sektion* s = doc.FindSektion(sektionId);
    return s ? s->name : std::string();
}

std::string GruppeCell(const CKVDoc& doc, int gruppeId) {
    const _gruppe* g = doc.FindGruppe(gruppeId);
    return g ? g->name : std::string();
}

// Ranks count from one: position 0 gives "1." and position 9 gives "10.".
std::string RangCell(size_t position) {
    return NumberCell(static_cast<int>(position) + 1) + ".";
}

std::string KranzCell(const CKVDoc& doc, const _schuetze& s) {
    return HasKranz(doc, s) ? "KA" : "";
}

// Each spec is title, pane width in pixels, alignment and an optional cell kind. Codes without a
// set, such as Wettschiessen, Erfassen and Auswertung, get an empty vector.
std::vector<ColumnSpec> ColumnsFor(NodeCode code, const CKVDoc& doc) {
    switch (code) {
        case node::kSektionen: {
            std::vector<ColumnSpec> c{{"Sektion", 250, L},
                                      {"Kursbestand", 80, R, N},
                                      {"Teilnehmer", 80, R, N},
                                      {"Zählresultate", 80, R, N}};
            if (ShowsPunkteColumns(doc)) {
                c.push_back({"Punkte OP", 80, R, N});
                c.push_back({"Punkte FS", 80, R, N});
                c.push_back({"Punkte WS", 80, R, N});
            }
            return c;
        }
        case node::kGruppen:
            return {{"Sektion", 200, L}, {"Gruppenname", 200, L}, {"Punkte", 60, R, N}};
        case node::kSchuetzen:
            return {{"Lizenz", 60, L, N}, {"Name", 200, L},    {"Geburtsdatum", 80, L, D},
                    {"Kurs", 80, L},      {"Sektion", 200, L}, {"Punkte", 60, R, N}};
        case node::kSektionsrangliste:
            return {{"Rang", 50, L, Rk},         {"Sektion", 250, L},
                    {"Kursbestand", 80, R, N},   {"Teilnehmer", 80, R, N},
                    {"Zählresultate", 80, R, N}, {"Punkte", 80, R, CellKind::Result}};
        case node::kGruppenrangliste:
        case node::kGruppenranglisteJugend:
            return {{"Rang", 50, L, Rk},
                    {"Sektion", 200, L},
                    {"Gruppenname", 200, L},
                    {"Best.Res.", 80, R, N},
                    {"Punkte", 80, R, N}};
        case node::kEinzelrangliste:
        case node::kEinzelranglisteJugend:
            return {{"Rang", 50, L, Rk}, {"Name", 200, L},       {"Geburtsdatum", 80, L, D},
                    {"Kurs", 80, L},     {"Sektion", 200, L},    {"Punkte", 60, R, N},
                    {"TS", 60, R, N},    {"Auszeichnung", 80, C}};
        case node::kLeiterrangliste:
            return {{"Rang", 50, L, Rk},
                    {"Name", 200, L},
                    {"Geburtsdatum", 80, L, D},
                    {"Sektion", 200, L},
                    {"Punkte", 60, R, N}};
    }
    // Every row of a section node belongs to one section, so this set has no Sektion column and
    // ends with the group name instead.
    if (code == node::kAlleSektionen || IsSektionNode(code))
        return {{"Rang", 50, L, Rk},     {"Name", 200, L},       {"Geburtsdatum", 80, L, D},
                {"Kurs", 60, L},         {"Punkte", 60, R, N},   {"TS", 60, R, N},
                {"Auszeichnung", 80, C}, {"Gruppenname", 200, L}};
    return {};
}

// Refreshes one row of an entry list with the same cells RowsFor builds for that code, but looks
// names up in the document instead of an index. Ranking codes, and ids no record has, give an
// empty vector.
std::vector<std::string> EntryCells(NodeCode code, int id, const CKVDoc& doc) {
    switch (code) {
        case node::kSektionen:
            if (const _sektion* s = doc.FindSektion(id)) return SektionCells(doc, *s);
            break;
        case node::kGruppen:
            if (const _gruppe* g = doc.FindGruppe(id))
                return {SektionCell(doc, g->sektion), g->name, NumberCell(g->punkte)};
            break;
        case node::kSchuetzen:
            if (const _schuetze* s = doc.FindSchuetze(id))
                return {NumberCell(s->lizenz),        NameCell(*s),
                        FormatDate(s->birthdate),     KursText(s->kurs),
                        SektionCell(doc, s->sektion), NumberCell(s->punkte)};
            break;
    }
    return {};
}

std::vector<ListRow> RankingRows(NodeCode code, const CKVDoc& doc, const Rankings& rankings) {
    std::vector<ListRow> rows;
    const std::vector<int>* order = OrderOf(code, rankings);
    // A null order means the code is neither a ranking nor a section node.
    if (!order) return rows;
    auto add = [&rows](int id, std::vector<std::string> cells) {
        rows.push_back(ListRow{id, std::move(cells)});
    };
    // Every branch except the section ranking shows section names, so one index is built before
    // the switch.
    NameIndex<_sektion> sektionen(doc.Sektionen());
    rows.reserve(order->size());

    switch (code) {
        case node::kSektionsrangliste:
            // Sections without competitors are left out; the others keep their position.
            ForEachRanked(*order, rankings.sektionen, [&](size_t i, const _sektion& s) {
                if (s.wettkampf <= 0) return;
                // Section rows come from the rankings' own copies of the sections, which hold the
                // computed result, shown with three decimals.
                add(s.id, {RangCell(i), s.name, NumberCell(s.kursbestand), NumberCell(s.wettkampf),
                           NumberCell(s.zaehlresultate), Format("%.3f", s.resultat)});
            });
            return rows;
        case node::kGruppenrangliste:
        case node::kGruppenranglisteJugend:
            // Groups also come from the rankings' list and show the points the rankings computed.
            // Both group rankings read this one list, each through its own order.
            ForEachRanked(*order, rankings.gruppen, [&](size_t i, const _gruppe& g) {
                add(g.id, {RangCell(i), sektionen.Get(g.sektion), g.name,
                           NumberCell(g.hoechstresultat), NumberCell(g.punkte)});
            });
            return rows;
        case node::kEinzelrangliste:
        case node::kEinzelranglisteJugend:
            // Shooters are read from the document, so points and tiefschuss are the stored
            // figures. The Auszeichnung cell reads "KA" when HasKranz holds.
            ForEachRanked(*order, doc.Schuetzen(), [&](size_t i, const _schuetze& s) {
                add(s.id, {RangCell(i), NameCell(s), FormatDate(s.birthdate), KursText(s.kurs),
                           sektionen.Get(s.sektion), NumberCell(s.punkte), NumberCell(s.tiefschuss),
                           KranzCell(doc, s)});
            });
            return rows;
        case node::kLeiterrangliste:
            ForEachRanked(*order, doc.Schuetzen(), [&](size_t i, const _schuetze& s) {
                add(s.id, {RangCell(i), NameCell(s), FormatDate(s.birthdate),
                           sektionen.Get(s.sektion), NumberCell(s.punkte)});
            });
            return rows;
    }
    // Only section nodes get this far: OrderOf returned an order and no ranking case matched, so
    // SektionOfNode has a value.
    const int sektionId = *SektionOfNode(code);
    // Group names are shown only for section nodes, so their index is built here rather than up
    // front.
    NameIndex<_gruppe> gruppen(doc.Gruppen());
    ForEachRanked(*order, doc.Schuetzen(), [&](size_t i, const _schuetze& s) {
        // A shooter of another section is skipped without closing the gap, so a section's ranks
        // can read 3., 7., 12. A gruppe of 0 means no group and gives an empty cell.
        if (s.sektion != sektionId) return;
        // The rank is the place in the whole individual ranking.
        add(s.id, {RangCell(i), NameCell(s), FormatDate(s.birthdate), KursText(s.kurs),
                   NumberCell(s.punkte), NumberCell(s.tiefschuss), KranzCell(doc, s),
                   s.gruppe == 0 ? std::string() : gruppen.Get(s.gruppe)});
    });
    return rows;
}

// Entry lists come in document order, with names looked up through an index built for the call.
// Ranking and section nodes compute rankings anew on each call; a caller that already holds
// rankings can call RankingRows directly.
std::vector<ListRow> RowsFor(NodeCode code, const CKVDoc& doc) {
    std::vector<ListRow> rows;
    switch (code) {
        case node::kSektionen:
            rows.reserve(doc.SektionCount());
            for (const auto& s : doc.Sektionen()) rows.push_back({s->id, SektionCells(doc, *s)});
            return rows;
        case node::kGruppen: {
            NameIndex<_sektion> sektionen(doc.Sektionen());
            rows.reserve(doc.GruppeCount());
            for (const auto& g : doc.Gruppen())
                rows.push_back(
                    {g->id, {sektionen.Get(g->sektion), g->name, NumberCell(g->punkte)}});
            return rows;
        }
        case node::kSchuetzen: {
            NameIndex<_sektion> sektionen(doc.Sektionen());
            rows.reserve(doc.SchuetzeCount());
            for (const auto& s : doc.Schuetzen())
                rows.push_back(
                    {s->id,
                     {NumberCell(s->lizenz), NameCell(*s), FormatDate(s->birthdate),
                      KursText(s->kurs), sektionen.Get(s->sektion), NumberCell(s->punkte)}});
            return rows;
        }
        default:
            // The rankings and a section's shooters; other nodes have no rows.
            if (!IsSektionNode(code) &&
                std::find(std::begin(node::kRanglisten), std::end(node::kRanglisten), code) ==
                    std::end(node::kRanglisten))
                return rows;
            // Section nodes and the six rankings from kRanglisten go on to RankingRows; every
            // other code has already returned an empty vector.
            return RankingRows(code, doc, ComputeRankings(doc));
    }
}

}  // namespace korvane
