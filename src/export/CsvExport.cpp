/*
 * Builds semicolon-separated CSV text from export tables: a byte order mark, a title row, then one
 * line per row. Each cell passes through Cell, which guards text cells against formula
 * interpretation and can switch numbers to a decimal comma, and then through Field, which quotes
 * it where needed. CsvFiles assembles the whole folder export from CsvText and StatistikCsvText.
 */
#include "export/CsvExport.h"

namespace korvane {

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

// Quotes only fields that contain ';', '"', CR or LF, doubling each quote: a"b becomes "a""b".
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
        // ';' goes only between fields, so an empty row gives just CR LF.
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

// Spreadsheets run a field that begins with one of these as a formula (or, for tab and
// carriage return, after trimming it); a leading apostrophe makes it text.
bool StartsLikeAFormula(const std::string& text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

std::string Cell(CellKind kind, const std::string& text, const CsvOptions& options) {
    // Text cells such as "-5" become "'-5"; typed cells never receive the apostrophe.
    if (kind == CellKind::Text) return StartsLikeAFormula(text) ? "'" + text : text;
    // Only result and percent cells that CellNumber accepts get every '.' turned into ',':
    // "83.250" becomes "83,250".
    if (options.decimalComma && (kind == CellKind::Result || kind == CellKind::Percent) &&
        CellNumber(kind, text)) {
        std::string comma = text;
        for (char& c : comma)
            if (c == '.') c = ',';
        return comma;
    }
    return text;
}

std::vector<std::string> Cells(const std::vector<ColumnSpec>& columns,
                               const std::vector<std::string>& row, const CsvOptions& options) {
    std::vector<std::string> fields;
    fields.reserve(row.size());
    for (size_t c = 0; c < row.size(); ++c)
        fields.push_back(
            Cell(c < columns.size() ? columns[c].kind : CellKind::Text, row[c], options));
    return fields;
}

}  // namespace

std::string CsvText(const ExportTable& table, const CsvOptions& options) {
    std::string out = kBom;
    Line(out, Titles(table.columns));
    for (const auto& row : table.rows) Line(out, Cells(table.columns, row, options));
    return out;
}

std::string StatistikCsvText(const ExportTable& teilnehmer, const ExportTable& auszeichnungen,
                             const CsvOptions& options) {
    std::string out = kBom;
    // The title row comes from the participant table's columns alone, so the awards table's rows
    // are listed under those titles.
    std::vector<std::string> titles = Titles(teilnehmer.columns);
    titles.insert(titles.begin(), "Tabelle");
    Line(out, titles);
    for (const ExportTable* t : {&teilnehmer, &auszeichnungen}) {
        for (const auto& row : t->rows) {
            // Every row begins with its table's title, which fills the "Tabelle" column.
            std::vector<std::string> fields{t->title};
            for (std::string& cell : Cells(t->columns, row, options))
                fields.push_back(std::move(cell));
            Line(out, fields);
        }
    }
    return out;
}

// Files appear in order: the rankings in data order, the federation list, then "statistik.csv".
std::vector<CsvFile> CsvFiles(const ExportData& data, const CsvOptions& options) {
    std::vector<CsvFile> files;
    for (const ExportTable& t : data.rankings)
        files.push_back({t.key + ".csv", CsvText(t, options)});
    files.push_back({data.teilnehmerliste.key + ".csv", CsvText(data.teilnehmerliste, options)});
    files.push_back(
        {"statistik.csv", StatistikCsvText(data.teilnehmer, data.auszeichnungen, options)});
    return files;
}

}  // namespace korvane
