#pragma once

#include "core/KVDoc.h"

namespace korvane {

// The six ranking orders in `CKVDoc::orders`: positions into the document's record
// lists, best first; a record's rank is its position plus 1, never shared.
//
// Every order is built by the same exchange sort (each later entry that beats the
// entry at the current place swaps with it), and the order it leaves tied entries in
// is part of the result. Computing replaces the previous order.

// Individuals (`kurs` 0..6), or youth individuals (`kurs` 7) with `jugend`.
void SortEinzel(CKVDoc& doc, bool jugend);

// Complete groups without the youth flag, or complete youth groups with `jugend`;
// recomputes every group of that kind first (CalcGruppe).
void SortGruppen(CKVDoc& doc, bool jugend);

// All sections; recomputes every section's result first (CalcSektionsresultat). Two
// sections with equal results are separated by their results: each tie-break counts
// both sections' competitors again (CountWettkampf, which marks modified).
void SortSektionen(CKVDoc& doc);

// Leaders (`kurs` 10); among equals the older leader ranks first.
void SortLeiter(CKVDoc& doc);

// All six, in this order: individuals, youth individuals, groups, youth groups,
// sections, leaders.
void SortRanglisten(CKVDoc& doc);

}  // namespace korvane
