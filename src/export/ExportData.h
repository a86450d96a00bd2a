#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;
struct Rankings;

// One table of an export: the list pane's columns and its cell texts, as UTF-8.
struct ExportTable {
    std::string title;  // sheet name and heading: the tree's title of the list
    std::string key;    // file name stem and command-line name: "einzel", "statistik", ...
    std::vector<ColumnSpec> columns;
    std::vector<std::vector<std::string>> rows;
};

// Whether the published results may still change; the web page says so at its top.
enum class ExportStand { Provisorisch, Definitiv };

// What every export format writes: the event, the six rankings, the federation's list
// of all shooters and the two tables of the statistics dialog.
struct ExportData {
    std::string title;                // "Ranglisten Korvane 2024 – Bezirksschützenverband …"
    std::vector<std::string> header;  // district, competition and year, organising section, date
    std::string district;             // "Bezirksschützenverband …"
    std::string event;                // "Korvane 2024"
    std::string organiser;            // the organising section's name
    std::string date;                 // the event's date as entered
    // In the order of node::kRanglisten; the group rankings end with a column of their
    // members. A shooter's birth date shows as the year ("Jahrgang", a number), and the
    // low shot is empty where it is 0, as on the printed lists.
    std::vector<ExportTable> rankings;
    ExportTable teilnehmerliste;  // key "teilnehmer"
    ExportTable teilnehmer;
    ExportTable auszeichnungen;
};

// Who the rankings hold: everyone, as printed lists do, or, for a page that follows the
// entry, only the shooters and groups with a result (NurMitResultat).
enum class ExportUmfang { Alle, NurMitResultat };

ExportData CollectExportData(const CKVDoc& doc, const Rankings& rankings,
                             ExportUmfang umfang = ExportUmfang::Alle);

// A record text as an export writes it: UTF-8 by RecordToUtf8's rule, with every control
// character but tab, line feed and carriage return (which the formats can carry) shown
// as U+FFFD, so that no cell is cut short or carries bytes a reader chokes on.
std::string ExportCellText(std::string_view record);

// The title of the year of birth in the rankings of the exports.
inline constexpr const char* kJahrgangTitel = "Jahrgang";

// The key of the federation's list ("teilnehmer"), for --list and the file name.
inline constexpr const char* kTeilnehmerlisteKey = "teilnehmer";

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
