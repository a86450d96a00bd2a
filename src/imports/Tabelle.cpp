/*
 * Turns CSV bytes into a Tabelle of trimmed UTF-8 cells. It first settles the encoding from the
 * whole text and the separator from the first line. It then walks the bytes once with a quote
 * state, collecting cells into a row. AddRow converts each row, keeps it if any cell is filled,
 * and resets it. Each row keeps the physical line number it starts on, and line ends inside quoted
 * cells are counted too.
 */
#include "imports/Tabelle.h"

#include <algorithm>

#include "core/Text.h"

namespace korvane {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Checks standard UTF-8. Lead bytes C2–DF, E0–EF and F0–F4 take 1, 2 or 3 continuation bytes of
// the form 10xxxxxx. Overlong forms, surrogates and values past U+10FFFF are rejected.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3, cp = c & 0x07;
        else
            return false;
        // The last continuation byte must lie inside s; i + n is its index.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// The separator most often outside quotes before the first line end outside quotes.
char DetectSeparator(std::string_view s) {
    size_t semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (char c : s) {
        // A quote toggles the state and is not itself counted, and line ends inside quotes do not
        // end the first line. Ties go to semicolon, then tab: "a;b,c" gives semicolon.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        semicolons += c == ';';
        tabs += c == '\t';
        commas += c == ',';
    }
    if (semicolons >= tabs && semicolons >= commas) return ';';
    return tabs >= commas ? '\t' : ',';
}

const char* SeparatorName(char separator) {
    switch (separator) {
        case '\t':
            return "Tabulator";
        case ',':
            return "Komma";
        default:
            return "Semikolon";
    }
}

void AddRow(Tabelle& t, TabellenZeile& row, bool utf8) {
    bool any = false;
    for (std::string& cell : row.zellen) {
        // Cells are trimmed of blanks and line-end characters before conversion. A row with every
        // cell empty is dropped, but the caller still advances the line number, so later rows keep
        // their true line.
        std::string trimmed(Trim(cell, " \t\r\n\v\f"));
        cell = utf8 ? std::move(trimmed) : Cp1252ToUtf8(trimmed);
        any = any || !cell.empty();
    }
    if (any) t.zeilen.push_back(std::move(row));
    row = TabellenZeile{};
}

}  // namespace

size_t Tabelle::Spalten() const {
    size_t n = 0;
    // The widest row's cell count, since rows may differ in length.
    for (const TabellenZeile& z : zeilen) n = std::max(n, z.zellen.size());
    return n;
}

const std::string& Zelle(const TabellenZeile& zeile, size_t spalte) {
    static const std::string kLeer;
    // A column past the row's end returns the static empty string, so short rows read as blank and
    // the reference stays valid.
    return spalte < zeile.zellen.size() ? zeile.zellen[spalte] : kLeer;
}

std::string SpaltenName(size_t spalte) {
    std::string name;
    // Spreadsheet column letters in bijective base 26: 0 gives "A" and 25 gives "Z". For 26, n is
    // 27, which gives "A", then n is 1, which gives another "A", so the result is "AA".
    for (size_t n = spalte + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

Tabelle LeseCsvTabelle(std::string_view bytes) {
    Tabelle t;
    // The byte order mark is dropped before the checks, so it never reaches a cell.
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    // A byte order mark before bytes that are no UTF-8 does not make them so.
    const bool utf8 = IsValidUtf8(bytes);
    t.kodierung = utf8 ? "UTF-8" : "Windows-1252";
    const char separator = DetectSeparator(bytes);
    t.trenner = SeparatorName(separator);

    int line = 1;
    TabellenZeile row;
    row.nummer = line;
    row.zellen.emplace_back();
    bool quoted = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        std::string& cell = row.zellen.back();
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one quote character; a single quote
                // closes the cell.
                if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // An LF or a lone CR counts a line; a CR followed by LF counts once, at the LF.
                if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only while the cell so far is blank, and leading blanks are
        // then dropped. A quote later in a cell is kept as text.
        if (c == '"' && Trim(cell).empty()) {
            cell.clear();
            quoted = true;
        } else if (c == separator) {
            row.zellen.emplace_back();
        } else if (c == '\n' || c == '\r') {
            // CR LF ends one row, not two.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            AddRow(t, row, utf8);
            row.nummer = ++line;
            row.zellen.emplace_back();
        } else {
            cell += c;
        }
    }
    // The last row needs no line end; an empty trailing row is dropped by AddRow.
    AddRow(t, row, utf8);
    return t;
}

}  // namespace korvane
