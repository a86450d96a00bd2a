#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lists/Urkunden.h"

namespace korvane {

class CKVDoc;
class PageCanvas;

// The certificates of a choice on A4 sheets: A4 portrait one to a sheet, or A5 landscape
// two to a sheet, one above the other with cut marks between them. Each has a frame of
// two lines, the event (the choice's headline, the organising club and the date), the
// shooter's name, section and course, the rank (in the course for the first of each
// course, else in the list), the points and the award. A name too wide for a line takes
// two before a smaller font; other texts too wide take a smaller font, then end with "…".
// Nothing is drawn for no certificate.
void PrintUrkunden(const CKVDoc& doc, const std::vector<Urkunde>& urkunden,
                   const UrkundenWahl& wahl, PageCanvas& canvas);

}  // namespace korvane
