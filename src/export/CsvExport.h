#pragma once

#include <string>
#include <vector>

#include "export/ExportData.h"

namespace korvane {

// CSV as a German spreadsheet reads it: UTF-8 with a byte order mark, ";" between
// fields, CR LF line ends, fields quoted by RFC 4180 where they need it. Row 1 holds the
// column titles, then the list pane's cell texts.
std::string CsvText(const ExportTable& table);

// Both statistics tables in one: a first column "Tabelle" names the table of each row.
std::string StatistikCsvText(const ExportTable& teilnehmer, const ExportTable& auszeichnungen);

// One file of a folder export: its name and its bytes.
struct CsvFile {
    std::string name;  // "einzel.csv", ..., "statistik.csv"
    std::string bytes;
};
// The seven files of a folder export: one per ranking, then "statistik.csv".
std::vector<CsvFile> CsvFiles(const ExportData& data);

}  // namespace korvane
