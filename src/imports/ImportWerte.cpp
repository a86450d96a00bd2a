/*
 * Parses and formats cell values for the imports: whole numbers, dates in several written forms
 * and Excel serials, quoted text, compared names, courses and preview lines, plus the recount
 * after shooters are written. The date parser tries a year alone, then day.month.year, a serial
 * with a fraction, ISO year-month-day and finally a bare serial.
 */
#include "imports/ImportWerte.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/SchuetzeRegeln.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

constexpr int kExcelErsterTag = 61;        // 1 March 1900, after Excel's invented 29 February
constexpr int kExcelLetzterTag = 2958465;  // 31 December 9999

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Splits at `separator` into parts of digits only; empty when a part is no number.
std::vector<int> Numbers(std::string_view text, char separator) {
    std::vector<int> out;
    while (true) {
        const size_t at = text.find(separator);
        const std::string_view part = Trim(text.substr(0, at));
        // Parts longer than four digits are refused, so "01.02.20121" gives an empty vector.
        if (!AllDigits(part) || part.size() > 4) return {};
        out.push_back(ParseIntText(part));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

std::optional<DateTime> CalendarDate(int year, int month, int day) {
    // Two-digit years below 20 go to the 2000s and others to the 1900s: "12" gives 2012, "19"
    // gives 2019, "20" gives 1920.
    if (year < 100) year += year < 20 ? 2000 : 1900;
    if (year < 1800 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return std::nullopt;
    return DateTime::Date(year, month, day);
}

}  // namespace

std::optional<int> ImportZahl(std::string_view text) {
    text = Trim(text);
    if (!AllDigits(text)) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports overflow, so "2147483648" gives nullopt even though every character is a
    // digit.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IstNurJahrgang(std::string_view text) {
    text = Trim(text);
    if (text.size() != 4 || !AllDigits(text)) return false;
    const int year = ParseIntText(text);
    return year >= 1900 && year <= 2100;
}

std::optional<DateTime> ImportDatum(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // Checked first, so "2012" is the year 2012 and never Excel day 2012.
    if (IstNurJahrgang(text)) return DateTime::Date(ParseIntText(text), 1, 1);
    // A time of day after the date is ignored.
    text = text.substr(0, text.find_first_of(" T"));
    const size_t dots = static_cast<size_t>(std::count(text.begin(), text.end(), '.'));
    if (dots == 2) {
        const std::vector<int> n = Numbers(text, '.');
        if (n.size() != 3) return std::nullopt;
        // Day first: "4.3.12" gives 4 March 2012.
        return CalendarDate(n[2], n[1], n[0]);
    }
    if (dots == 1) {
        // An Excel date number with a fraction of a day.
        const size_t dot = text.find('.');
        if (!AllDigits(text.substr(dot + 1))) return std::nullopt;
        text = text.substr(0, dot);
        // A year-like whole part with a fraction, such as "2012.5", is refused rather than read as
        // a serial.
        if (IstNurJahrgang(text)) return std::nullopt;
    } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const std::vector<int> n = Numbers(text, '-');
        if (n.size() != 3) return std::nullopt;
        return CalendarDate(n[0], n[1], n[2]);
    }
    if (const std::optional<int> serial = ImportZahl(text)) {
        if (*serial < kExcelErsterTag || *serial > kExcelLetzterTag) return std::nullopt;
        // Counting from 30.12.1899, serial 61 is 1 March 1900: 2 days reach 1 January, then 31 and
        // 28 more.
        return AddDays(DateTime::Date(1899, 12, 30), *serial);
    }
    return std::nullopt;
}

std::string Angefuehrt(std::string_view text) {
    return "„" + std::string(text) + "“";
}

std::string VergleichsText(std::string_view record) {
    std::string out(Trim(record));
    // Lowered byte by byte as Windows-1252, so the input must be record text, not UTF-8.
    for (char& c : out) c = static_cast<char>(LowerCp1252(static_cast<unsigned char>(c)));
    return out;
}

std::string KursAnzeige(int kurs) {
    std::string text = KursText(kurs);
    return text.empty() ? std::string("-") : text;
}

std::string VorschauZeile(std::string_view herkunft, std::string_view aktion, std::string_view name,
                          std::string_view werte, std::string_view grund) {
    std::string out = std::string(herkunft) + ": " + std::string(aktion);
    if (!name.empty()) out += " – " + std::string(name);
    out += werte;
    if (!grund.empty()) out += " (" + std::string(grund) + ")";
    return out + '\n';
}

int NachImportNeuBerechnen(CKVDoc& doc, int count, const std::set<int>& sektionen,
                           const std::set<int>& gruppen) {
    // With no shooters written the document is not marked changed and nothing is recounted.
    if (count == 0) return 0;
    doc.SetModified(true);
    // Sections are recounted before groups.
    for (int id : sektionen) NachSchuetzeNeuBerechnen(doc, id, id, 0, 0);
    for (int id : gruppen) CalcGruppe(doc, id);
    return count;
}

}  // namespace korvane
