#pragma once

namespace korvane {

class CKVDoc;

// The one place where the figures the rankings compute go back into the document: each
// section's result, its points of the shooting and the competitors the tie-break
// counted; each group's points, its best results and whether it is complete. The window
// runs it after every command that changed the competition, so that a saved file carries
// the figures the lists show. Reading, sorting, printing and exporting never change the
// document. Marks the document modified only when a figure changed; returns whether one
// did.
bool StoreRankingFigures(CKVDoc& doc);

}  // namespace korvane
