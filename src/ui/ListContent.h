#pragma once

#include <string>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

class CKVDoc;
struct _schuetze;

// Node codes of the navigation tree that the list pane shows.
namespace node {
enum : int {
    kWettschiessen = -1,
    kErfassen = -2,
    kAuswertung = -3,
    kSektionen = 1,
    kGruppen = 2,
    kSchuetzen = 3,
    kSektionsrangliste = 4,
    kGruppenrangliste = 5,
    kEinzelrangliste = 6,
    kLeiterrangliste = 7,
    kGruppenranglisteJugend = 8,
    kEinzelranglisteJugend = 9,
    kSektionBase = 100,  // 100 + section id
    kAlleSektionen = 1000,
};
}  // namespace node

enum class ColumnAlign { Left, Right, Center };

struct ColumnSpec {
    std::string title;  // UTF-8
    int width;
    ColumnAlign align;
    bool operator==(const ColumnSpec&) const = default;
};

// One row of the list: its cells as record bytes (Windows-1252) and the id of the
// record it shows.
struct ListRow {
    int id = 0;
    std::vector<std::string> cells;
};

// The column set of a node code; the section list has three more columns while the
// district is "1.19.0.06".
std::vector<ColumnSpec> ColumnsFor(int nodeCode, const CKVDoc& doc);

// The rows of a node code in the order the list first shows them. The rankings are
// computed here (which recomputes stored section and group figures and can mark the
// document modified). The shooter entry list comes in document order; the caller sorts
// it by name.
std::vector<ListRow> RowsFor(int nodeCode, CKVDoc& doc);

// The cells of one record as the entry lists show them (node codes 1, 2 and 3); empty
// when no record has the id.
std::vector<std::string> EntryCells(int nodeCode, int id, const CKVDoc& doc);

// Cell texts.
std::string KursText(int kurs);
std::string NameCell(const _schuetze& s);
std::string SektionCell(const CKVDoc& doc, int sektionId);
std::string GruppeCell(const CKVDoc& doc, int gruppeId);
std::string RangCell(size_t position);

}  // namespace korvane
