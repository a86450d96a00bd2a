#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;
struct Rankings;
struct _schuetze;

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

// The members of every group of the kind (youth groups or the others) as the printed
// group lists show them, keyed by group id: every shooter whose points count for the
// group, whatever the course. The shooters of the kind's individual ranking come in its
// order; a member it does not hold (a course shooter in a youth group, a leader) stands
// after the members with at least as many points, members of equal points by name.
std::unordered_map<int, std::vector<const _schuetze*>> GruppenMitglieder(const CKVDoc& doc,
                                                                         const Rankings& rankings,
                                                                         bool jugend);

}  // namespace korvane
