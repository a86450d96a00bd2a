#include "export/XlsxExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

#include "core/Text.h"

namespace korvane {

namespace {

struct Formats {
    lxw_format* bold;
    lxw_format* result;
    lxw_format* date;
    lxw_format* percent;
};

// In header and footer texts "&" starts a code; a literal one is doubled.
std::string HeaderText(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// Excel counts dates from 1900; earlier or later ones stay text.
bool ExcelDate(const CellDate& d) {
    return d.year >= 1900 && d.year <= 9999;
}

// One cell as its column's kind; a cell that does not read as its kind stays text.
void WriteCell(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, CellKind kind, const std::string& text,
               const Formats& f) {
    if (text.empty()) return;
    if (kind == CellKind::Date) {
        if (auto d = CellDateOf(text); d && ExcelDate(*d)) {
            lxw_datetime dt{d->year, d->month, d->day, 0, 0, 0.0};
            worksheet_write_datetime(ws, r, c, &dt, f.date);
            return;
        }
    } else if (auto v = CellNumber(kind, text)) {
        lxw_format* format = kind == CellKind::Result    ? f.result
                             : kind == CellKind::Percent ? f.percent
                                                         : nullptr;
        worksheet_write_number(ws, r, c, *v, format);
        return;
    }
    worksheet_write_string(ws, r, c, text.c_str(), nullptr);
}

// Widths in characters that fit the title (with room for the filter button) and the
// longest cell.
std::vector<double> ColumnWidths(const ExportTable& t) {
    std::vector<double> widths;
    for (size_t c = 0; c < t.columns.size(); ++c) {
        size_t w = TextWidth(t.columns[c].title) + 3;
        for (const auto& row : t.rows)
            if (c < row.size()) w = std::max(w, TextWidth(row[c]));
        widths.push_back(static_cast<double>(std::min<size_t>(w, 60) + 2));
    }
    return widths;
}

void PageSetup(lxw_worksheet* ws, const ExportData& data) {
    // The event in the printed header: district and competition left, sheet in the
    // middle, organising section and date right. Excel allows 255 characters; a long
    // section name falls back to the shorter form.
    const std::string left = "&L" + HeaderText(data.header[0] + " – " + data.header[1]);
    const std::string full = left + "&C&A&R" + HeaderText(data.header[2] + ", " + data.header[3]);
    if (worksheet_set_header(ws, full.c_str()) != LXW_NO_ERROR)
        worksheet_set_header(ws, (left + "&C&A").c_str());
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);  // A4
    worksheet_fit_to_pages(ws, 1, 0);
}

bool RankingSheet(lxw_workbook* wb, const ExportTable& t, const ExportData& data,
                  const Formats& f) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, t.title.c_str());
    if (!ws) return false;
    const std::vector<double> widths = ColumnWidths(t);
    for (size_t c = 0; c < t.columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(ws, col, col, widths[c], nullptr);
        worksheet_write_string(ws, 0, col, t.columns[c].title.c_str(), f.bold);
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        for (size_t c = 0; c < row.size() && c < t.columns.size(); ++c)
            WriteCell(ws, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                      t.columns[c].kind, row[c], f);
    }
    worksheet_freeze_panes(ws, 1, 0);
    if (!t.columns.empty())
        worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(t.rows.size()),
                             static_cast<lxw_col_t>(t.columns.size() - 1));
    worksheet_repeat_rows(ws, 0, 0);
    PageSetup(ws, data);
    return true;
}

// The two tables of the statistics dialog one below the other, each under its name.
bool StatistikSheet(lxw_workbook* wb, const ExportData& data, const Formats& f) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Statistik");
    if (!ws) return false;
    const std::vector<double> widths = ColumnWidths(data.teilnehmer);
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::max(widths[c], 16.0), nullptr);
    lxw_row_t r = 0;
    for (const ExportTable* t : {&data.teilnehmer, &data.auszeichnungen}) {
        if (r) ++r;  // one empty row between the tables
        worksheet_write_string(ws, r++, 0, t->title.c_str(), f.bold);
        for (size_t c = 0; c < t->columns.size(); ++c)
            worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), t->columns[c].title.c_str(),
                                   f.bold);
        ++r;
        for (const auto& row : t->rows) {
            for (size_t c = 0; c < row.size() && c < t->columns.size(); ++c)
                WriteCell(ws, r, static_cast<lxw_col_t>(c), t->columns[c].kind, row[c], f);
            ++r;
        }
    }
    PageSetup(ws, data);
    return true;
}

}  // namespace

int WriteXlsxFile(const ExportData& data, const std::string& path) {
    lxw_workbook_options options{};
    // Not the constant-memory mode: its inline strings make the sheets larger, and
    // zipping them took half as long again as the shared string table costs.
    options.constant_memory = LXW_FALSE;
    // The library keeps the sheets in temporary files until it zips them; beside the
    // target they fill the same disk, so a full disk fails the workbook's own write
    // instead of leaving a short sheet in it.
    std::string folder = FolderOf(path);
    if (folder.empty())
        folder.push_back('.');  // not = ".": a GCC 12 -Wrestrict false positive at -O3
    options.tmpdir = folder.data();
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    if (!wb) return ENOMEM;

    Formats f{};
    f.bold = workbook_add_format(wb);
    format_set_bold(f.bold);
    f.result = workbook_add_format(wb);
    format_set_num_format(f.result, "0.000");
    f.date = workbook_add_format(wb);
    format_set_num_format(f.date, "dd.mm.yyyy");
    f.percent = workbook_add_format(wb);
    format_set_num_format(f.percent, "0.00 %");

    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(data.title.c_str());
    properties.subject = const_cast<char*>("Ranglisten und Statistik");
    workbook_set_properties(wb, &properties);

    bool sheets = true;
    for (const ExportTable& t : data.rankings) sheets = sheets && RankingSheet(wb, t, data, f);
    sheets = sheets && StatistikSheet(wb, data, f);
    if (!sheets) {
        const int error = errno ? errno : EIO;
        workbook_close(wb);
        return error;
    }

    errno = 0;
    const lxw_error result = workbook_close(wb);
    if (result == LXW_NO_ERROR) return 0;
    return errno ? errno : EIO;
}

}  // namespace korvane
