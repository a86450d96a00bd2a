/*
 * Turns the text of the masked birth-date field into a date and back. The parser splits at dots
 * into day, month and year and reads each part with ReadNumber. It hands the three numbers to
 * LenientDate. The formatter writes the mask's empty template for an invalid date.
 */
#include "core/GeburtsdatumText.h"

#include <string>

namespace korvane {

namespace {

// One dot-separated part: digits, with placeholders and blanks only around them.
bool ReadNumber(std::string_view part, int& value) {
    // Only the ends are stripped: "_5_" reads 5, while "1 2" fails at the inner blank. A part made
    // only of '_' and blanks fails.
    size_t begin = part.find_first_not_of("_ ");
    if (begin == std::string_view::npos) return false;
    size_t end = part.find_last_not_of("_ ") + 1;
    value = 0;
    for (size_t i = begin; i < end; ++i) {
        char c = part[i];
        if (c < '0' || c > '9') return false;
        // A long digit run saturates instead of overflowing.
        if (value < 100000000) value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

DateTime ParseBirthDateField(std::string_view text) {
    int values[3] = {0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        size_t dot = text.find('.', pos);
        if ((i < 2) != (dot != std::string_view::npos)) return {};
        std::string_view part =
            text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        if (!ReadNumber(part, values[i])) return {};
        pos = dot + 1;
    }
    const auto [day, month, year] = values;
    // LenientDate takes the numbers as year, month, day, the reverse of the field's order.
    return LenientDate(year, month, day);
}

std::string BirthDateFieldText(const DateTime& date) {
    return date.valid ? FormatDate(date) : std::string(kGeburtsdatumLeer);
}

}  // namespace korvane
