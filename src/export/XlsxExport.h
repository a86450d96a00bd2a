#pragma once

#include <string>
#include <vector>

#include "export/ExportData.h"

namespace korvane {

// Writes the workbook to `path` as it stands (the caller makes that a temporary file):
// one sheet per ranking, the federation's list, then "Statistik". Row 1 holds the column
// titles, bold, aligned like their data, frozen, with an autofilter; numbers, ranks,
// results and shares are numbers, birth dates dates. The printed page names the event
// and the sheet at the top and "Seite n von m" at the foot. A text longer than a cell
// holds (32,767 characters) is shortened with a visible marker and a message added to
// `warnings`. The library's own complaints stay off the terminal: the caller reports
// the failure. 0 or the errno of the failure (EIO when the library names none).
int WriteXlsxFile(const ExportData& data, const std::string& path,
                  std::vector<std::string>* warnings = nullptr);

// The text a workbook cell holds for `text`: shortened to the cell's limit of 32,767
// characters (counted as Excel does, in UTF-16 units) with "… [gekürzt]" at its end, and
// a literal "_xHHHH_", which the file format reads as an escaped character, kept as
// typed. `shortened` tells whether the text was cut.
std::string WorkbookCellText(const std::string& text, bool* shortened = nullptr);

}  // namespace korvane
