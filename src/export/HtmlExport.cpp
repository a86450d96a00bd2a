#include "export/HtmlExport.h"

namespace korvane {

namespace {

constexpr const char* kStyle = R"(
body{font-family:"Liberation Sans",Arial,Helvetica,sans-serif;margin:1rem;color:#111;line-height:1.35}
header p{margin:.1rem 0}
h1{font-size:1.5rem;margin:.3rem 0}
h2{font-size:1.25rem;margin:1.5rem 0 .5rem}
h3{font-size:1.05rem;margin:1rem 0 .4rem}
nav ol{padding-left:1.5rem}
.tabelle{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-size:.9rem}
th,td{padding:.25rem .6rem;border-bottom:1px solid #ccc;text-align:left;white-space:nowrap}
thead th{border-bottom:2px solid #333;background:#f2f2f2}
.r{text-align:right;font-variant-numeric:tabular-nums}
.c{text-align:center}
@media print{
body{margin:0}
nav{display:none}
section+section{break-before:page}
.tabelle{overflow:visible}
thead{display:table-header-group}
tr{break-inside:avoid}
}
)";

// Escapes the five markup characters; C0 control characters, which HTML does not
// allow in text, become blanks.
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
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    out += ' ';
                else
                    out += c;
        }
    }
    return out;
}

const char* AlignClass(ColumnAlign align) {
    switch (align) {
        case ColumnAlign::Right:
            return " class=\"r\"";
        case ColumnAlign::Center:
            return " class=\"c\"";
        case ColumnAlign::Left:
            break;
    }
    return "";
}

// `rowHeaders`: the first cell of each row names it (the statistics' course rows).
void Table(std::string& out, const ExportTable& t, bool rowHeaders) {
    out += "<div class=\"tabelle\"><table>\n<thead><tr>";
    for (const ColumnSpec& c : t.columns) {
        out += "<th scope=\"col\"";
        out += AlignClass(c.align);
        out += '>';
        out += Escaped(c.title);
        out += "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    for (const auto& row : t.rows) {
        out += "<tr>";
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const bool head = rowHeaders && i == 0;
            out += head ? "<th scope=\"row\"" : "<td";
            out += AlignClass(t.columns[i].align);
            out += '>';
            if (i < row.size()) out += Escaped(row[i]);
            out += head ? "</th>" : "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table></div>\n";
}

}  // namespace

std::string HtmlText(const ExportData& data) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += Escaped(data.title);
    out += "</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<header>\n";
    for (size_t i = 0; i < data.header.size(); ++i) {
        // The competition and its year are the page's main heading.
        const char* tag = i == 1 ? "h1" : "p";
        out += std::string("<") + tag + ">" + Escaped(data.header[i]) + "</" + tag + ">\n";
    }
    out += "</header>\n<nav>\n<h2>Inhalt</h2>\n<ol>\n";
    for (const ExportTable& t : data.rankings)
        out += "<li><a href=\"#" + t.key + "\">" + Escaped(t.title) + "</a></li>\n";
    out += "<li><a href=\"#statistik\">Statistik</a></li>\n</ol>\n</nav>\n<main>\n";
    for (const ExportTable& t : data.rankings) {
        out += "<section id=\"" + t.key + "\">\n<h2>" + Escaped(t.title) + "</h2>\n";
        Table(out, t, false);
        out += "</section>\n";
    }
    out += "<section id=\"statistik\">\n<h2>Statistik</h2>\n";
    for (const ExportTable* t : {&data.teilnehmer, &data.auszeichnungen}) {
        out += "<h3>" + Escaped(t->title) + "</h3>\n";
        Table(out, *t, true);
    }
    out += "</section>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace korvane
