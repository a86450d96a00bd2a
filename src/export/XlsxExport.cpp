#include "export/XlsxExport.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/Text.h"

namespace korvane {

namespace {

constexpr size_t kCellLimit = 32767;  // UTF-16 units of one cell
constexpr const char* kShortMarker = "… [gekürzt]";

// Every cell stands at the top of its row, so that a row made tall by a wrapped text
// still reads across; texts on the left keep a space from a number before them.
struct Formats {
    lxw_format* heading;  // bold, left
    lxw_format* headingRight;
    lxw_format* headingCenter;
    lxw_format* text;
    lxw_format* wrapped;  // a text of a column too narrow for it, on several lines
    lxw_format* center;
    lxw_format* number;
    lxw_format* rank;  // "12."
    lxw_format* result;
    lxw_format* date;
    lxw_format* percent;
};

// The widest a column gets, in characters; a longer text wraps within it.
constexpr size_t kMaxColumnWidth = 60;

// libxlsxwriter writes "[ERROR]" and "[WARNING]" lines to stderr; the caller reports a
// failure in its own words, so they are kept off the terminal while the workbook is
// written.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0) redirected_ = true;
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (redirected_) dup2(saved_, STDERR_FILENO);
        if (saved_ >= 0) close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
    bool redirected_ = false;
};

// What writing the sheets met: the first failed library call, and the cells shortened.
struct Outcome {
    lxw_error error = LXW_NO_ERROR;
    int shortened = 0;
    std::string firstShortened;  // "Einzelrangliste, B3"

    void Check(lxw_error e) {
        if (e != LXW_NO_ERROR && error == LXW_NO_ERROR) error = e;
    }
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

// A text cut to `limit` characters, the last one an ellipsis.
std::string Shortened(const std::string& text, size_t limit) {
    if (TextWidth(text) <= limit) return text;
    std::string out;
    size_t i = 0, n = 0;
    while (i < text.size() && n + 1 < limit) {
        const size_t start = i;
        NextUtf8(text, i);
        out.append(text, start, i - start);
        ++n;
    }
    return out + "…";
}

// Excel counts dates from 1900; earlier or later ones stay text.
bool ExcelDate(const CellDate& d) {
    return d.year >= 1900 && d.year <= 9999;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void WriteText(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const std::string& text,
               lxw_format* format, const char* sheet, Outcome& outcome) {
    bool shortened = false;
    const std::string cell = WorkbookCellText(text, &shortened);
    if (shortened && outcome.shortened++ == 0) {
        char name[LXW_MAX_CELL_NAME_LENGTH] = {};
        lxw_rowcol_to_cell(name, r, c);
        outcome.firstShortened = std::string("„") + sheet + "“, Zelle " + name;
    }
    outcome.Check(worksheet_write_string(ws, r, c, cell.c_str(), format));
}

// One cell as its column's kind; a cell that does not read as its kind stays text.
// `wrap`: the column's texts wrap.
void WriteCell(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const ColumnSpec& column,
               const std::string& text, bool wrap, const Formats& f, const char* sheet,
               Outcome& outcome) {
    if (text.empty()) return;
    if (column.kind == CellKind::Date) {
        if (auto d = CellDateOf(text); d && ExcelDate(*d)) {
            lxw_datetime dt{d->year, d->month, d->day, 0, 0, 0.0};
            outcome.Check(worksheet_write_datetime(ws, r, c, &dt, f.date));
            return;
        }
    } else if (auto v = CellNumber(column.kind, text)) {
        lxw_format* format = column.kind == CellKind::Result    ? f.result
                             : column.kind == CellKind::Percent ? f.percent
                             : column.kind == CellKind::Rank    ? f.rank
                                                                : f.number;
        outcome.Check(worksheet_write_number(ws, r, c, *v, format));
        return;
    }
    lxw_format* format = column.align == ColumnAlign::Center ? f.center : wrap ? f.wrapped : f.text;
    WriteText(ws, r, c, text, format, sheet, outcome);
}

// A heading stands over its data as the spreadsheet shows it: numbers and dates right,
// centred texts centred, other texts left.
lxw_format* HeadingFormat(const ColumnSpec& c, const Formats& f) {
    if (c.kind != CellKind::Text) return f.headingRight;
    if (c.align == ColumnAlign::Center) return f.headingCenter;
    if (c.align == ColumnAlign::Right) return f.headingRight;
    return f.heading;
}

// Characters that fit the title (with room for the filter button) and the longest cell.
std::vector<size_t> LongestTexts(const ExportTable& t) {
    std::vector<size_t> longest;
    for (size_t c = 0; c < t.columns.size(); ++c) {
        size_t w = TextWidth(t.columns[c].title) + 3;
        for (const auto& row : t.rows)
            if (c < row.size()) w = std::max(w, TextWidth(row[c]));
        longest.push_back(w);
    }
    return longest;
}

// The lines a text takes when it wraps at blanks within `width` characters.
size_t WrappedLines(std::string_view text, size_t width) {
    size_t lines = 1;
    size_t line = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t blank = std::min(text.find(' ', start), text.size());
        const size_t word = TextWidth(text.substr(start, blank - start));
        start = blank + 1;
        if (line > 0 && line + 1 + word <= width) {
            line += 1 + word;
            continue;
        }
        if (line > 0) ++lines;
        // A word longer than a line is broken over as many lines as it needs.
        lines += word > width ? (word - 1) / width : 0;
        line = word > width ? (word - 1) % width + 1 : word;
    }
    return lines;
}

// The height of a row of `lines` lines of the default font, in points: the spreadsheet
// programs do not fit a row to its wrapped text when they open the workbook.
constexpr double kLineHeight = 15.0;

// Widths in characters that fit the longest text, up to kMaxColumnWidth.
double ColumnWidth(size_t longest) {
    return static_cast<double>(std::min(longest, kMaxColumnWidth) + 2);
}

void PageSetup(lxw_worksheet* ws, const ExportData& data, Outcome& outcome) {
    // The printed page: the event (competition and organiser) left, the sheet in the
    // middle, the date right, each short enough to leave the others room on a landscape
    // page; the page count at the foot.
    std::string event = data.event;
    if (!data.organiser.empty()) event += " – " + data.organiser;
    const std::string header =
        "&L" + HeaderText(Shortened(event, 40)) + "&C&A&R" + HeaderText(Shortened(data.date, 30));
    // Excel allows 255 characters; should the texts still exceed that (each "&" of them
    // doubles), the sheet's name alone stands there.
    if (worksheet_set_header(ws, header.c_str()) != LXW_NO_ERROR)
        outcome.Check(worksheet_set_header(ws, "&C&A"));
    outcome.Check(worksheet_set_footer(ws, "&CSeite &P von &N"));
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);  // A4
    worksheet_fit_to_pages(ws, 1, 0);
}

bool TableSheet(lxw_workbook* wb, const ExportTable& t, const ExportData& data, const Formats& f,
                Outcome& outcome) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, t.title.c_str());
    if (!ws) return false;
    const std::vector<size_t> longest = LongestTexts(t);
    std::vector<bool> wrap;
    for (size_t c = 0; c < t.columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(ws, col, col, ColumnWidth(longest[c]), nullptr);
        wrap.push_back(longest[c] > kMaxColumnWidth);
        outcome.Check(worksheet_write_string(ws, 0, col, t.columns[c].title.c_str(),
                                             HeadingFormat(t.columns[c], f)));
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        size_t lines = 1;
        for (size_t c = 0; c < row.size() && c < t.columns.size(); ++c) {
            WriteCell(ws, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), t.columns[c],
                      row[c], wrap[c], f, t.title.c_str(), outcome);
            if (wrap[c]) lines = std::max(lines, WrappedLines(row[c], kMaxColumnWidth));
        }
        if (lines > 1)
            outcome.Check(worksheet_set_row(ws, static_cast<lxw_row_t>(r + 1),
                                            kLineHeight * static_cast<double>(lines), nullptr));
    }
    worksheet_freeze_panes(ws, 1, 0);
    if (!t.columns.empty()) {
        const auto lastRow = static_cast<lxw_row_t>(t.rows.size());
        const auto lastCol = static_cast<lxw_col_t>(t.columns.size() - 1);
        worksheet_autofilter(ws, 0, 0, lastRow, lastCol);
        // The table alone is printed, so a text running past its last column does not
        // widen the page that is fitted to the paper's width.
        worksheet_print_area(ws, 0, 0, lastRow, lastCol);
    }
    worksheet_repeat_rows(ws, 0, 0);
    PageSetup(ws, data, outcome);
    return true;
}

// The two tables of the statistics dialog one below the other, each under its name.
bool StatistikSheet(lxw_workbook* wb, const ExportData& data, const Formats& f, Outcome& outcome) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Statistik");
    if (!ws) return false;
    const std::vector<size_t> longest = LongestTexts(data.teilnehmer);
    for (size_t c = 0; c < longest.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::max(ColumnWidth(longest[c]), 16.0), nullptr);
    lxw_row_t r = 0;
    for (const ExportTable* t : {&data.teilnehmer, &data.auszeichnungen}) {
        if (r) ++r;  // one empty row between the tables
        outcome.Check(worksheet_write_string(ws, r++, 0, t->title.c_str(), f.heading));
        for (size_t c = 0; c < t->columns.size(); ++c)
            outcome.Check(worksheet_write_string(ws, r, static_cast<lxw_col_t>(c),
                                                 t->columns[c].title.c_str(),
                                                 HeadingFormat(t->columns[c], f)));
        ++r;
        for (const auto& row : t->rows) {
            for (size_t c = 0; c < row.size() && c < t->columns.size(); ++c)
                WriteCell(ws, r, static_cast<lxw_col_t>(c), t->columns[c], row[c], false, f,
                          "Statistik", outcome);
            ++r;
        }
    }
    PageSetup(ws, data, outcome);
    return true;
}

// A format of the cells: at the top of the row; a text on the left one space in.
lxw_format* CellFormat(lxw_workbook* wb, uint8_t align, const char* numberFormat = nullptr) {
    lxw_format* format = workbook_add_format(wb);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    if (align != LXW_ALIGN_NONE) format_set_align(format, align);
    if (align == LXW_ALIGN_LEFT) format_set_indent(format, 1);
    if (numberFormat) format_set_num_format(format, numberFormat);
    return format;
}

lxw_format* BoldFormat(lxw_workbook* wb, uint8_t align) {
    lxw_format* format = CellFormat(wb, align);
    format_set_bold(format);
    return format;
}

}  // namespace

std::string WorkbookCellText(const std::string& text, bool* shortened) {
    std::string out;
    const bool escapes = text.find("_x") != std::string::npos;
    if (escapes) {
        // "_x0041_" in a cell reads back as "A"; its underscore written as "_x005F_"
        // keeps it as typed.
        out.reserve(text.size() + 16);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && IsHex(text[i + 2]) &&
                IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5]) &&
                text[i + 6] == '_')
                out += "_x005F";
            out += text[i];
        }
    }
    const std::string& cell = escapes ? out : text;
    size_t units = 0;
    for (size_t i = 0; i < cell.size();) units += NextUtf8(cell, i) > 0xFFFF ? 2 : 1;
    if (shortened) *shortened = units > kCellLimit;
    if (units <= kCellLimit) return cell;

    // Keep whole characters (and whole escapes) up to the limit less the marker.
    const size_t keep = kCellLimit - TextWidth(kShortMarker);
    std::string cut;
    cut.reserve(keep * 2);
    units = 0;
    for (size_t i = 0; i < cell.size();) {
        const size_t start = i;
        const size_t width = NextUtf8(cell, i) > 0xFFFF ? 2 : 1;
        if (units + width > keep) break;
        units += width;
        cut.append(cell, start, i - start);
    }
    // An escape cut in its middle would read back as another character.
    const size_t escape = cut.rfind("_x005F");
    if (escape != std::string::npos && escape + 13 > cut.size()) cut.resize(escape);
    return cut + kShortMarker;
}

int WriteXlsxFile(const ExportData& data, const std::string& path,
                  std::vector<std::string>* warnings) {
    const QuietStderr quiet;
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
    f.heading = BoldFormat(wb, LXW_ALIGN_LEFT);
    f.headingRight = BoldFormat(wb, LXW_ALIGN_RIGHT);
    f.headingCenter = BoldFormat(wb, LXW_ALIGN_CENTER);
    f.text = CellFormat(wb, LXW_ALIGN_LEFT);
    f.wrapped = CellFormat(wb, LXW_ALIGN_LEFT);
    format_set_text_wrap(f.wrapped);
    f.center = CellFormat(wb, LXW_ALIGN_CENTER);
    f.number = CellFormat(wb, LXW_ALIGN_NONE);
    // The rank is a number, so that a sorted sheet can be put back in rank order.
    f.rank = CellFormat(wb, LXW_ALIGN_NONE, "0\".\"");
    f.result = CellFormat(wb, LXW_ALIGN_NONE, "0.000");
    f.date = CellFormat(wb, LXW_ALIGN_NONE, "dd.mm.yyyy");
    f.percent = CellFormat(wb, LXW_ALIGN_NONE, "0.00 %");

    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(data.title.c_str());
    properties.subject = const_cast<char*>("Ranglisten und Statistik");
    workbook_set_properties(wb, &properties);

    Outcome outcome;
    errno = 0;
    bool sheets = true;
    for (const ExportTable& t : data.rankings)
        sheets = sheets && TableSheet(wb, t, data, f, outcome);
    sheets = sheets && TableSheet(wb, data.teilnehmerliste, data, f, outcome);
    sheets = sheets && StatistikSheet(wb, data, f, outcome);
    if (!sheets || outcome.error != LXW_NO_ERROR) {
        // A cell the library refused would be missing from the sheet: no workbook then.
        const int error = !sheets && errno ? errno : EIO;
        workbook_close(wb);
        return error;
    }

    errno = 0;
    const lxw_error result = workbook_close(wb);
    if (result != LXW_NO_ERROR) return errno ? errno : EIO;
    if (warnings && outcome.shortened > 0)
        warnings->push_back(
            Format("%d %s mehr als 32767 Zeichen, so viel wie eine Zelle der Arbeitsmappe fasst, "
                   "und %s gekürzt (erste: Blatt %s); das Ende ist mit „%s“ markiert.",
                   outcome.shortened, outcome.shortened == 1 ? "Text hatte" : "Texte hatten",
                   outcome.shortened == 1 ? "wurde" : "wurden", outcome.firstShortened.c_str(),
                   kShortMarker));
    return 0;
}

}  // namespace korvane
