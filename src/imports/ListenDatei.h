#pragma once

#include <string>
#include <vector>

#include "core/WholeFile.h"
#include "imports/Tabelle.h"
#include "imports/XlsxTabelle.h"

namespace korvane {

// A list file chosen for an import: a workbook (recognised by its zip signature, not by
// its name) or a CSV text.
class ListenDatei {
public:
    // Reads the file; false with `fehler` set (a German sentence) when it cannot be read
    // or is a broken workbook.
    bool Oeffnen(const std::string& path, std::string& fehler);
    bool IstMappe() const { return mappe_; }
    // The file's bytes as read.
    std::string_view Inhalt() const { return bytes_.View(); }
    // The workbook's sheets; empty for a CSV file.
    const std::vector<std::string>& Blaetter() const;
    // The rows of the sheet `blatt` (a CSV file has one, 0).
    bool Lese(size_t blatt, Tabelle& tabelle, std::string& fehler) const;
    // The sheet a list is taken from until the user chooses one: the first whose first
    // row holds a heading that names a field (a workbook often starts with a sheet of
    // notes), else the first.
    size_t ListenBlatt() const;

private:
    WholeFile bytes_;
    XlsxMappe xlsx_;
    bool mappe_ = false;
};

}  // namespace korvane
