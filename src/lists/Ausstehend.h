#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

class CKVDoc;
struct Rankings;                // scoring/Ranglisten.h
struct ListRow;                 // lists/RanglistenZeilen.h
using NodeCode = std::int64_t;  // lists/RanglistenZeilen.h

// What the lists that follow the entry (the rankings display, the live page) show of a
// competition that is still being entered: a shooter without a result yet, or a group
// none of whose members has one, is not ranked there, and a line says how many results
// are still missing. Printed lists and the exports keep everyone.

// The rows of a ranking without the shooters and groups that have no result (points 0
// or below). They stand at the end of their order, so the others keep their ranks.
// Rows of other lists stay as they are. A group's points are the ones the rankings
// computed, not the figure the document last stored.
std::vector<ListRow> NurMitResultat(NodeCode code, std::vector<ListRow> rows, const CKVDoc& doc,
                                    const Rankings& rankings);

// Shooters of the competition without a result.
size_t AusstehendeResultate(const CKVDoc& doc);

// "Noch 12 von 300 Resultaten ausstehend" (UTF-8); empty when none is missing.
std::string AusstehendZeile(const CKVDoc& doc);

}  // namespace korvane
