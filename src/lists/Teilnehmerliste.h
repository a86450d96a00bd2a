#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;

// The list the federation's youth officer asks for: every shooter with licence number,
// name and first name in columns of their own, year of birth, sex, club number, section,
// course, result and award. Sorted by section (in the document's order of sections),
// then by name and first name.
std::vector<ColumnSpec> TeilnehmerlisteColumns();
std::vector<ListRow> TeilnehmerlisteRows(const CKVDoc& doc);

// The members of every group as one cell each, keyed by group id: "Name Vorname (85)",
// best result first, ties by name, joined by ", " (record bytes). Groups without
// members are missing.
std::unordered_map<int, std::string> GruppenMitgliederCells(const CKVDoc& doc);

}  // namespace korvane
