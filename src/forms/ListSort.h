#pragma once

#include <string_view>
#include <vector>

#include "lists/RanglistenZeilen.h"

namespace korvane {

// Compares two cell texts as a header click sorts them (ascending; <0, 0, >0): texts
// that both start with a number compare by their leading numbers (32-bit, clamped),
// others byte by byte in the record character set; where a number meets another text,
// the number sorts as if it began with a digit. A strict weak order over all texts.
int CompareCellTexts(std::string_view a, std::string_view b);

// The leading number of a cell text: optional sign and leading digits, clamped to the
// 32-bit range; 0 when the text starts with neither.
int LeadingNumber(std::string_view text);

// A birth date cell "dd.mm.yyyy".
bool IsDateCell(std::string_view text);

// The order of the rows sorted by a column (new position -> old position):
// chronologically when every cell of the column is a date, otherwise by
// CompareCellTexts. Rows that compare equal keep their order.
std::vector<size_t> SortOrder(const std::vector<ListRow>& rows, int column, bool ascending);

// Sorts the rows in place by SortOrder.
void SortRows(std::vector<ListRow>& rows, int column, bool ascending);

}  // namespace korvane
