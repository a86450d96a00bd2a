#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "imports/Tabelle.h"

namespace korvane {

// An Excel workbook (XLSX) read from its bytes: the names of its sheets, and the cells
// of one. Only what a list needs is read: texts (shared and inline), numbers as written
// (a whole number without decimals), truth values as 1 or 0; formulas give their stored
// value. Cells beyond column kMaxSpalten are left out; rows are numbered as the sheet
// numbers them, up to Excel's last row kMaxZeilen.
class XlsxMappe {
public:
    static constexpr size_t kMaxSpalten = 256;
    static constexpr int kMaxZeilen = 1048576;

    // False with `fehler` set (a German sentence) when the bytes are no workbook.
    bool Oeffnen(std::string_view bytes, std::string& fehler);
    const std::vector<std::string>& Blaetter() const { return namen_; }
    // The sheet at `index` (0 the first); false with `fehler` set when it cannot be read.
    bool LeseBlatt(size_t index, Tabelle& tabelle, std::string& fehler) const;

private:
    std::string_view bytes_;
    std::vector<std::string> namen_;
    std::vector<std::string> pfade_;  // the sheets' entries in the archive
    std::vector<std::string> texte_;  // the shared strings
};

}  // namespace korvane
