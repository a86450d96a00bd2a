#pragma once

#include <string>
#include <vector>

#include "export/ExportData.h"

namespace korvane {

struct CsvOptions {
    // Results and shares with a decimal comma ("83,250", "18,18 %"), as spreadsheets set
    // to Germany or Austria read them; the Swiss default is the point.
    bool decimalComma = false;
};

// CSV as a German spreadsheet reads it: UTF-8 with a byte order mark, ";" between
// fields, CR LF line ends, fields quoted by RFC 4180 where they need it. Row 1 holds the
// column titles, then the list pane's cell texts. A text cell that a spreadsheet would
// take for a formula (it begins with "=", "+", "-", "@", a tab or a carriage return)
// gets a leading apostrophe; typed columns (numbers, ranks, results) stay as they are.
std::string CsvText(const ExportTable& table, const CsvOptions& options = {});

// Both statistics tables in one: a first column "Tabelle" names the table of each row.
std::string StatistikCsvText(const ExportTable& teilnehmer, const ExportTable& auszeichnungen,
                             const CsvOptions& options = {});

// One file of a folder export: its name and its bytes.
struct CsvFile {
    std::string name;  // "einzel.csv", ..., "teilnehmer.csv", "statistik.csv"
    std::string bytes;
};
// The eight files of a folder export: one per ranking, the federation's list, then
// "statistik.csv".
std::vector<CsvFile> CsvFiles(const ExportData& data, const CsvOptions& options = {});

}  // namespace korvane
