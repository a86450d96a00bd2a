#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// One row of a spreadsheet as read: its line (CSV) or row number (XLSX), counted from 1,
// and its cells as UTF-8 program texts, trimmed of blanks.
struct TabellenZeile {
    int nummer = 0;
    std::vector<std::string> zellen;
};

// The rows of a spreadsheet that hold anything, in file order; rows of empty cells are
// left out. `kodierung` and `trenner` name what was detected ("UTF-8", "Windows-1252";
// "Semikolon", "Komma", "Tabulator"), for the preview to show; an XLSX sheet leaves
// `trenner` empty.
struct Tabelle {
    std::vector<TabellenZeile> zeilen;
    std::string kodierung;
    std::string trenner;

    // The widest row's cell count.
    size_t Spalten() const;
};

// The cell of a row, the empty text beyond its end.
const std::string& Zelle(const TabellenZeile& zeile, size_t spalte);

// Reads a CSV file's bytes. The encoding is UTF-8 when the bytes (after a byte order
// mark, which is dropped) are valid UTF-8 throughout, otherwise Windows-1252. The separator is
// the one of semicolon, tab and comma found most often outside quotes in the first line
// (semicolon on a tie or when none is found). A field in double quotes may hold the
// separator, line breaks and doubled quotes; lines end in LF, CR LF or CR.
Tabelle LeseCsvTabelle(std::string_view bytes);

// Spreadsheet column name of a position: 0 "A", 25 "Z", 26 "AA".
std::string SpaltenName(size_t spalte);

}  // namespace korvane
