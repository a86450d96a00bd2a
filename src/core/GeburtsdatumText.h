#pragma once

#include <string_view>

#include "core/DateTime.h"

namespace korvane {

// The birth date field of the shooter dialog: the mask "dd.mm.yyyy" shows a place not
// typed yet as '_'.
inline constexpr std::string_view kGeburtsdatumLeer = "__.__.____";

// Reads the birth date field: three numbers separated by dots (day.month.year), each
// with at least one digit; unfilled places ('_') and blanks around a number are
// ignored. A year below 20 counts as 20xx, then below 200 as 19xx; the month is
// clamped to 1..12 and the day into the month. Anything else (an empty or incomplete
// field) gives an invalid date.
DateTime ParseBirthDateField(std::string_view text);

// The field text of a date: "dd.mm.yyyy", or the empty template for an invalid date.
std::string BirthDateFieldText(const DateTime& date);

}  // namespace korvane
