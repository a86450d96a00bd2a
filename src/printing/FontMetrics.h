#pragma once

#include <string_view>

#include "printing/PageCanvas.h"

namespace korvane {

// Width of a UTF-8 text in a font role, in tenths of a millimetre, from the advance widths
// of the print font (Liberation Sans, Arial's widths, loaded from its file by the Qt canvas;
// the italic title has the upright widths) without kerning: what the printer and PDF canvas
// measure, give or take the rounding of the device's font size. A character the fonts lack counts
// as a digit.
int MeasureText(FontRole role, std::string_view text);

}  // namespace korvane
