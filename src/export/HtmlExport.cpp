/*
 * Renders an ExportData as one HTML page: a header with district, heading, event, stand line and
 * optional notice, then a table of contents, a section per ranking and a statistics section. Every
 * text taken from the data passes through Escaped, while table keys go into ids and links as they
 * are. Table draws each table and uses PhoneColumns to mark the columns a phone drops with class
 * "m", which kStyle hides below 40rem width and shows again in print. The name cell also carries a
 * "v" span with the section, visible only in the narrow layout.
 */
#include "export/HtmlExport.h"

#include <cstdint>
#include <string_view>

#include "core/Text.h"

namespace korvane {

namespace {

// Classes the markup uses: r and c align cells, m marks columns dropped on phones, v is the second
// line under a name, leer the note for an empty list and statistik the denser statistics tables.
constexpr const char* kStyle = R"(
body{font-family:"Liberation Sans",Arial,Helvetica,sans-serif;margin:1rem;color:#111;line-height:1.35}
header p{margin:.1rem 0}
h1{font-size:1.5rem;margin:.3rem 0}
h2{font-size:1.25rem;margin:1.5rem 0 .5rem}
h3{font-size:1.05rem;margin:1rem 0 .4rem}
.stand{margin-top:.4rem}
.status{letter-spacing:.03em}
nav ol{padding-left:1.5rem}
.tabelle{overflow-x:auto;max-width:100%}
.tabelle:focus{outline:2px solid #1a5fb4;outline-offset:2px}
table{border-collapse:collapse;font-size:.9rem}
th,td{padding:.25rem .6rem;border-bottom:1px solid #ccc;text-align:left;white-space:nowrap}
thead th{border-bottom:2px solid #333;background:#f2f2f2}
.r{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.c{text-align:center}
.v{display:none}
.leer{font-style:italic}
@media (max-width:40rem){
body{margin:.5rem}
.m{display:none}
th,td{padding:.25rem .35rem;white-space:normal}
.v{display:block;font-size:.85em;color:#444}
.statistik{font-size:.78rem}
.statistik th,.statistik td{padding:.2rem .2rem}
}
@page{size:A4;margin:15mm}
@media print{
body{margin:0}
nav{display:none}
section+section{break-before:page}
.tabelle{overflow:visible}
.m{display:table-cell}
th,td{white-space:normal;vertical-align:top}
thead{display:table-header-group}
tr{break-inside:avoid}
}
)";

// Escapes the five markup characters. The cells come without control characters but
// tab, line feed and carriage return (ExportCellText), which HTML shows as blanks.
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // Control bytes other than tab, line feed and carriage return are written as the
                // UTF-8 bytes of U+FFFD.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

// What a phone shows of a ranking: the rank, the name of what is ranked (the shooter,
// else the group, else the section) and the points; the section of a shooter or group
// stands under the name as a second line. Tables without a rank keep every column.
struct PhoneLayout {
    // One entry per column: true when the phone layout shows it.
    std::vector<bool> keep;
    // The column that carries the section as a second line; SIZE_MAX when no name column was
    // found.
    size_t name = SIZE_MAX;
    // SIZE_MAX when there is no Sektion column or it is the name column itself.
    size_t sektion = SIZE_MAX;
};

size_t ColumnTitled(const std::vector<ColumnSpec>& columns, std::string_view title) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].title == title) return i;
    // SIZE_MAX, the answer for a missing title, never equals a real index.
    return SIZE_MAX;
}

PhoneLayout PhoneColumns(const std::vector<ColumnSpec>& columns) {
    PhoneLayout phone;
    phone.keep.assign(columns.size(), true);
    size_t rank = SIZE_MAX;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == CellKind::Rank) rank = i;
    if (rank == SIZE_MAX) return phone;
    // The first title present wins: Name, else Gruppenname, else Sektion.
    for (const char* wanted : {"Name", "Gruppenname", "Sektion"})
        if (phone.name == SIZE_MAX) phone.name = ColumnTitled(columns, wanted);
    const size_t sektion = ColumnTitled(columns, "Sektion");
    // When the name is the Sektion column itself, no second line repeats it.
    if (sektion != phone.name) phone.sektion = sektion;
    const size_t punkte = ColumnTitled(columns, "Punkte");
    for (size_t i = 0; i < columns.size(); ++i)
        phone.keep[i] = i == rank || i == phone.name || i == punkte;
    return phone;
}

std::string CellClass(const ColumnSpec& c, bool phone) {
    std::string classes;
    if (c.align == ColumnAlign::Right) classes = "r";
    if (c.align == ColumnAlign::Center) classes = "c";
    // Columns a phone drops get "m" besides any alignment class; a kept left-aligned column gets
    // no class attribute at all.
    if (!phone) classes += classes.empty() ? "m" : " m";
    return classes.empty() ? std::string() : " class=\"" + classes + "\"";
}

// The short title of a narrow column.
std::string HeadingText(const ColumnSpec& c) {
    return c.title == kJahrgangTitel ? "Jg." : c.title;
}

// `rowHeaders`: the first cell of each row names it (the statistics' course rows).
void Table(std::string& out, const ExportTable& t, const std::string& label, bool rowHeaders) {
    if (t.rows.empty()) {
        // An empty list shows a notice instead of a table with only headings.
        out += "<p class=\"leer\">Diese Liste enthält keine Einträge.</p>\n";
        return;
    }
    const PhoneLayout phone = PhoneColumns(t.columns);
    // The scroll area is a named region that takes the keyboard focus, so that a wide
    // table can be scrolled without a mouse.
    out += "<div class=\"tabelle\" tabindex=\"0\" role=\"region\" aria-label=\"" + Escaped(label) +
           "\"><table" + (rowHeaders ? " class=\"statistik\"" : "") + ">\n<thead><tr>";
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const ColumnSpec& c = t.columns[i];
        out += "<th scope=\"col\"";
        // phone.keep has one entry per column, so the column index addresses it directly.
        out += CellClass(c, phone.keep[i]);
        out += '>';
        out += Escaped(HeadingText(c));
        out += "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    for (const auto& row : t.rows) {
        out += "<tr>";
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const bool head = rowHeaders && i == 0;
            out += head ? "<th scope=\"row\"" : "<td";
            out += CellClass(t.columns[i], phone.keep[i]);
            out += '>';
            // Rows shorter than the columns get empty cells; cells past the last column are not
            // written.
            if (i < row.size()) out += Escaped(row[i]);
            // The section goes inside the name cell, hidden on wide screens by .v and shown under
            // the name on phones; an empty section adds nothing.
            if (i == phone.name && phone.sektion < row.size() && !row[phone.sektion].empty())
                out += "<span class=\"v\">" + Escaped(row[phone.sektion]) + "</span>";
            out += head ? "</th>" : "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table></div>\n";
}

// "Ranglisten Adler Nord, 5. Juni 2026": the event by its organiser and date.
std::string Heading(const ExportData& data) {
    std::string where = data.organiser;
    // Organiser and date are joined by a comma when both are present; with one, that one stands
    // alone; with neither, the heading falls back to the event.
    if (!data.date.empty()) where += (where.empty() ? "" : ", ") + data.date;
    return "Ranglisten " + (where.empty() ? data.event : where);
}

}  // namespace

std::string HtmlText(const ExportData& data, const HtmlOptions& options) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Only a positive value adds the refresh tag, so 0 or a negative number gives a static page.
    if (options.reloadSeconds > 0)
        out += Format("<meta http-equiv=\"refresh\" content=\"%d\">\n", options.reloadSeconds);
    out += "<title>";
    out += Escaped(data.title);
    out += "</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header>\n";
    out += "<p>" + Escaped(data.district) + "</p>\n";
    out += "<h1>" + Escaped(Heading(data)) + "</h1>\n";
    out += "<p>" + Escaped(data.event) + "</p>\n";
    out += "<p class=\"stand\">";
    // The time is written only when present and marked valid; otherwise the stand line holds just
    // the status.
    if (options.time && options.time->valid) {
        const DateTime& t = *options.time;
        out += Format("Stand: %02d.%02d.%04d %02d:%02d &ndash; ", t.day, t.month, t.year, t.hour,
                      t.minute);
    }
    out += "<strong class=\"status\">";
    out += options.stand == ExportStand::Definitiv ? "definitiv" : "provisorisch";
    out += "</strong></p>\n";
    if (!options.hinweis.empty())
        out += "<p class=\"hinweis\">" + Escaped(options.hinweis) + "</p>\n";
    out += "</header>\n<nav>\n<h2>Inhalt</h2>\n<ol>\n";
    // Each link's target is the section id written below from the same t.key.
    for (const ExportTable& t : data.rankings)
        out += "<li><a href=\"#" + t.key + "\">" + Escaped(t.title) + "</a></li>\n";
    out += "<li><a href=\"#statistik\">Statistik</a></li>\n</ol>\n</nav>\n<main>\n";
    for (const ExportTable& t : data.rankings) {
        out += "<section id=\"" + t.key + "\">\n<h2>" + Escaped(t.title) + "</h2>\n";
        Table(out, t, t.title, false);
        out += "</section>\n";
    }
    out += "<section id=\"statistik\">\n<h2>Statistik</h2>\n";
    // The statistics tables pass rowHeaders, so the first cell of each row becomes a row header.
    for (const ExportTable* t : {&data.teilnehmer, &data.auszeichnungen}) {
        out += "<h3>" + Escaped(t->title) + "</h3>\n";
        Table(out, *t, t->title, true);
    }
    out += "</section>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace korvane
