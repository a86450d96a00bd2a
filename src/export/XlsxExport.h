#pragma once

#include <string>

#include "export/ExportData.h"

namespace korvane {

// Writes the workbook to `path` as it stands (the caller makes that a temporary file):
// one sheet per ranking, then "Statistik". Row 1 holds the column titles, bold,
// frozen, with an autofilter; numbers, ranks, results and shares are numbers, birth
// dates dates. 0 or the errno of the failure (EIO when the library names none).
int WriteXlsxFile(const ExportData& data, const std::string& path);

}  // namespace korvane
