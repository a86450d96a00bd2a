#include "export/CsvExport.h"

namespace korvane {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

void Field(std::string& out, const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void Line(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ';';
        Field(out, fields[i]);
    }
    out += "\r\n";
}

std::vector<std::string> Titles(const std::vector<ColumnSpec>& columns) {
    std::vector<std::string> titles;
    for (const ColumnSpec& c : columns) titles.push_back(c.title);
    return titles;
}

}  // namespace

std::string CsvText(const ExportTable& table) {
    std::string out = kBom;
    Line(out, Titles(table.columns));
    for (const auto& row : table.rows) Line(out, row);
    return out;
}

std::string StatistikCsvText(const ExportTable& teilnehmer, const ExportTable& auszeichnungen) {
    std::string out = kBom;
    std::vector<std::string> titles = Titles(teilnehmer.columns);
    titles.insert(titles.begin(), "Tabelle");
    Line(out, titles);
    for (const ExportTable* t : {&teilnehmer, &auszeichnungen}) {
        for (const auto& row : t->rows) {
            std::vector<std::string> fields{t->title};
            fields.insert(fields.end(), row.begin(), row.end());
            Line(out, fields);
        }
    }
    return out;
}

std::vector<CsvFile> CsvFiles(const ExportData& data) {
    std::vector<CsvFile> files;
    for (const ExportTable& t : data.rankings) files.push_back({t.key + ".csv", CsvText(t)});
    files.push_back({"statistik.csv", StatistikCsvText(data.teilnehmer, data.auszeichnungen)});
    return files;
}

}  // namespace korvane
