#include "forms/ListSort.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

namespace korvane {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text counts as a number when its leading number is not 0 or when it begins with "0".
bool IsNumberText(std::string_view t, int leading) {
    return leading != 0 || (!t.empty() && t.front() == '0');
}

int CompareBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// yyyymmdd of a date cell.
int DateKey(std::string_view t) {
    auto two = [&](size_t i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    const int year = two(6) * 100 + two(8);
    return year * 10000 + two(3) * 100 + two(0);
}

}  // namespace

int LeadingNumber(std::string_view t) {
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    int64_t value = 0;
    bool any = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
        any = true;
        if (value <= INT64_C(1) << 32) value = value * 10 + (t[i] - '0');
    }
    if (!any) return 0;
    if (negative) value = -value;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int CompareCellTexts(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    // Numbers compare by value and other texts by bytes. To keep the order transitive
    // when both kinds meet in one column, every number sorts where a text starting with
    // a digit would: after texts that begin below "0" (blanks, signs, the empty text) and
    // before texts that begin above "9" (letters). A number that begins with a digit
    // keeps its byte order against every text.
    const int na = LeadingNumber(a);
    const int nb = LeadingNumber(b);
    const bool numA = IsNumberText(a, na);
    const bool numB = IsNumberText(b, nb);
    if (numA && numB) return na < nb ? -1 : (na > nb ? 1 : 0);
    auto block = [](std::string_view t, bool number) {
        if (number) return 1;
        return t.empty() || static_cast<unsigned char>(t.front()) < '0' ? 0 : 2;
    };
    const int ba = block(a, numA);
    const int bb = block(b, numB);
    if (ba != bb) return ba < bb ? -1 : 1;
    return CompareBytes(a, b);
}

bool IsDateCell(std::string_view t) {
    if (t.size() != 10 || t[2] != '.' || t[5] != '.') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!IsDigit(t[i])) return false;
    return true;
}

std::vector<size_t> SortOrder(const std::vector<ListRow>& rows, int column, bool ascending) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (column < 0) return order;
    const auto col = static_cast<size_t>(column);
    auto cell = [&rows, col](size_t r) -> std::string_view {
        const auto& cells = rows[r].cells;
        return col < cells.size() ? std::string_view(cells[col]) : std::string_view();
    };
    const bool dates = !rows.empty() && std::all_of(order.begin(), order.end(),
                                                    [&](size_t r) { return IsDateCell(cell(r)); });
    // A stable sort: rows that compare equal keep their order.
    if (dates) {
        std::vector<int> keys(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) keys[r] = DateKey(cell(r));
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return ascending ? keys[x] < keys[y] : keys[y] < keys[x];
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            const int c = CompareCellTexts(cell(x), cell(y));
            return ascending ? c < 0 : c > 0;
        });
    }
    return order;
}

void SortRows(std::vector<ListRow>& rows, int column, bool ascending) {
    const std::vector<size_t> order = SortOrder(rows, column, ascending);
    std::vector<ListRow> sorted;
    sorted.reserve(rows.size());
    for (size_t from : order) sorted.push_back(std::move(rows[from]));
    rows = std::move(sorted);
}

}  // namespace korvane
