#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lists/Urkunden.h"

namespace korvane {

class CKVDoc;
class PageCanvas;

// The certificates on A4 sheets: A4 portrait one to a sheet, or A5 landscape two to a
// sheet, one above the other with cut marks between them. Each has a frame of lines, the
// event, the shooter's name, section and course, the rank in the list, the points and the
// award; texts too wide take a smaller font, then end with "…". Nothing is drawn for no
// certificate.
void PrintUrkunden(const CKVDoc& doc, const std::vector<Urkunde>& urkunden, UrkundenFormat format,
                   PageCanvas& canvas);

}  // namespace korvane
