#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;

// One table of an export: the list pane's columns and its cell texts, as UTF-8.
struct ExportTable {
    std::string title;  // sheet name and heading: the tree's title of the list
    std::string key;    // file name stem and command-line name: "einzel", "statistik", ...
    std::vector<ColumnSpec> columns;
    std::vector<std::vector<std::string>> rows;
};

// What every export format writes: the event, the six rankings and the two tables of
// the statistics dialog.
struct ExportData {
    std::string title;                  // "Ranglisten Korvane 2024 – Bezirksschützenverband …"
    std::vector<std::string> header;    // district, competition and year, organising section, date
    std::vector<ExportTable> rankings;  // in the order of node::kRanglisten
    ExportTable teilnehmer;
    ExportTable auszeichnungen;
};

// Reads the orders as they stand: call SortRanglisten first.
ExportData CollectExportData(const CKVDoc& doc);

// The command-line and file names of the six rankings ("sektionen", "gruppen",
// "gruppen_jugend", "einzel", "einzel_jugend", "leiter") and back.
std::string ListKey(NodeCode code);
std::optional<NodeCode> ListOfKey(std::string_view key);

// The value of a typed cell: a number, rank, result or share (a share as a fraction,
// "12.50 %" gives 0.125). Nothing for text columns and for cells that do not read as
// their kind, such as an empty cell.
std::optional<double> CellNumber(CellKind kind, std::string_view text);

struct CellDate {
    int year = 0, month = 0, day = 0;
};
// "dd.mm.yyyy" as a date; nothing for any other text.
std::optional<CellDate> CellDateOf(std::string_view text);

// Width of a UTF-8 text in characters.
size_t TextWidth(std::string_view text);

}  // namespace korvane
