#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class CKVDoc;
struct Rankings;
struct _schuetze;

// What a list shows: the entry lists, the six rankings, one section's shooters. The
// navigation tree carries it per node, the list pane shows it, printing and the
// command-line tool lay it out. 64 bits wide so that every section id has a code.
using NodeCode = std::int64_t;

namespace node {
inline constexpr NodeCode kWettschiessen = -1;
inline constexpr NodeCode kErfassen = -2;
inline constexpr NodeCode kAuswertung = -3;
inline constexpr NodeCode kSektionen = 1;
inline constexpr NodeCode kGruppen = 2;
inline constexpr NodeCode kSchuetzen = 3;
inline constexpr NodeCode kSektionsrangliste = 4;
inline constexpr NodeCode kGruppenrangliste = 5;
inline constexpr NodeCode kEinzelrangliste = 6;
inline constexpr NodeCode kLeiterrangliste = 7;
inline constexpr NodeCode kGruppenranglisteJugend = 8;
inline constexpr NodeCode kEinzelranglisteJugend = 9;
inline constexpr NodeCode kSektionBase = 100;  // 100 + section id for ids 1..899
inline constexpr NodeCode kAlleSektionen = 1000;
// Sections whose id does not fit between 100 and 1000 (an id of 900 and up, or 0 and
// below from a foreign file) sit far above every other code: kSektionWide + id.
inline constexpr NodeCode kSektionWide = NodeCode{1} << 40;

// The six rankings in the order the tree, printing and the command-line tool list them.
inline constexpr NodeCode kRanglisten[] = {kSektionsrangliste,      kGruppenrangliste,
                                           kGruppenranglisteJugend, kEinzelrangliste,
                                           kEinzelranglisteJugend,  kLeiterrangliste};
}  // namespace node

// The node of one section's shooters and back; IsSektionNode is false for "Alle
// Sektionen".
NodeCode SektionNode(int sektionId);
std::optional<int> SektionOfNode(NodeCode code);
bool IsSektionNode(NodeCode code);

// The title of a fixed node as the tree shows it (UTF-8); empty for section nodes.
std::string NodeTitle(NodeCode code);

enum class ColumnAlign { Left, Right, Center };

// What a column's cells hold, for exports that write typed values instead of texts:
// "%d" numbers, ranks "%d.", section results "%.3f", dates "dd.mm.yyyy" and shares
// "%.2f %". Any cell that does not read as its kind stays text.
enum class CellKind { Text, Number, Rank, Result, Date, Percent };

struct ColumnSpec {
    std::string title;  // UTF-8
    int width;          // pixels of the list pane
    ColumnAlign align;
    CellKind kind = CellKind::Text;
    bool operator==(const ColumnSpec&) const = default;
};

// One row: its cells as record bytes (Windows-1252) and the id of the record it shows.
struct ListRow {
    int id = 0;
    std::vector<std::string> cells;
};

// The column set of a node code; the section list has three more columns while the
// district is "1.19.0.06". Section nodes and "Alle Sektionen" share one set.
std::vector<ColumnSpec> ColumnsFor(NodeCode code, const CKVDoc& doc);

// The rows of a node code in the order a list first shows them; a ranking node's rows
// come from the rankings computed for the call. The shooter entry list comes in document
// order; the list pane sorts it by name. "Alle Sektionen" has no rows of its own.
std::vector<ListRow> RowsFor(NodeCode code, const CKVDoc& doc);

// The rows of a ranking node (or a section's shooters) from rankings computed before.
// Positions that no longer name a record are skipped; ranks stay the positions in the
// order.
std::vector<ListRow> RankingRows(NodeCode code, const CKVDoc& doc, const Rankings& rankings);

// The cells of one record as the entry lists show them (codes 1, 2 and 3); empty when
// no record has the id.
std::vector<std::string> EntryCells(NodeCode code, int id, const CKVDoc& doc);

// The record at a position of a ranking order, or null when the position no longer names
// one (an order computed before a delete). Every list skips such positions; the ranks of
// the others stay their positions in the order.
template <typename Record>
const Record* RankedRecord(const std::vector<std::unique_ptr<Record>>& list, int position) {
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
    return list[static_cast<size_t>(position)].get();
}
// The same for the sections and groups of the rankings.
template <typename Record>
const Record* RankedRecord(const std::vector<Record>& list, int position) {
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(position)];
}

// Cell texts (record bytes).
std::string NumberCell(int value);
std::string KursText(int kurs);
std::string NameCell(const _schuetze& s);
std::string SektionCell(const CKVDoc& doc, int sektionId);
std::string GruppeCell(const CKVDoc& doc, int gruppeId);
std::string RangCell(size_t position);
std::string KranzCell(const CKVDoc& doc, const _schuetze& s);

}  // namespace korvane
