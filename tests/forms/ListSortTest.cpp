#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "forms/ListSort.h"

namespace korvane {
namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(ListSort, CellTextComparison) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"9", "10", -1},                   // numbers by value, not by bytes
        {"10.", "9.", 1},                  // ranks
        {"-5", "3", -1},                   // signs count
        {"+7", "7", 0},                    // same value, different text
        {"12 Meier", "12 Huber", 0},       // equal leading numbers are equal
        {"0", "abc", -1},                  // "0" is a number, "abc" is not: bytes
        {"007", "7", 0},                   // leading zeros
        {"99999999999", "2147483647", 0},  // clamped to the 32-bit range
        {"-99999999999", "-2147483648", 0},
        {"Zeta", "alpha", -1},    // upper case before lower case
        {"\xE9t\xE9", "zoo", 1},  // an accented letter after "z"
        {"", "a", -1},
        {"a", "a", 0},
        {"-", "1", -1},                   // "-" alone is no number: bytes
        {"12.05.2003", "01.06.2003", 1},  // as text, dates compare by their day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareCellTexts(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareCellTexts(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

std::vector<ListRow> Rows(std::initializer_list<const char*> cells) {
    std::vector<ListRow> rows;
    int id = 0;
    for (const char* c : cells) rows.push_back(ListRow{++id, {c}});
    return rows;
}

std::vector<int> Ids(const std::vector<ListRow>& rows) {
    std::vector<int> ids;
    for (const auto& r : rows) ids.push_back(r.id);
    return ids;
}

TEST(ListSort, LicenceNumbersSortNumerically) {
    auto rows = Rows({"10", "9", "100", "0"});
    SortRows(rows, 0, true);
    EXPECT_EQ(Ids(rows), (std::vector<int>{4, 2, 1, 3}));
    SortRows(rows, 0, false);
    EXPECT_EQ(Ids(rows), (std::vector<int>{3, 1, 2, 4}));
}

TEST(ListSort, BirthDatesSortChronologicallyUnlessOneIsMissing) {
    auto rows = Rows({"15.07.2006", "01.03.2005", "02.01.2006"});
    EXPECT_TRUE(IsDateCell("01.03.2005"));
    SortRows(rows, 0, true);
    EXPECT_EQ(Ids(rows), (std::vector<int>{2, 3, 1}));

    // With an empty date the column is text: ordered by the leading day number.
    rows = Rows({"15.07.2006", "01.03.2005", "", "02.01.2006"});
    SortRows(rows, 0, true);
    EXPECT_EQ(Ids(rows), (std::vector<int>{3, 2, 4, 1}));
}

TEST(ListSort, EqualRowsKeepTheirOrderAndRowDataTravels) {
    auto rows = Rows({"b", "a", "b", "a", "b"});
    SortRows(rows, 0, true);
    EXPECT_EQ(Ids(rows), (std::vector<int>{2, 4, 1, 3, 5}));
    SortRows(rows, 0, false);
    EXPECT_EQ(Ids(rows), (std::vector<int>{1, 3, 5, 2, 4}));
}

TEST(ListSort, ComparisonIsAStrictWeakOrder) {
    // "9" < "+10" by number, "+10" < "-x" and "-x" < "9" by bytes once made a cycle.
    const std::vector<std::string> texts = {"9",    "+10", "-x", "+9",  ",",  "-10", "x",
                                            "5",    ",a",  "-3", "+1",  "",   "0",   "007",
                                            "Zeta", "-",   " 5", "10.", "9.", "a1",  "\xE9"};
    auto less = [](const std::string& a, const std::string& b) {
        return CompareCellTexts(a, b) < 0;
    };
    auto equiv = [&](const std::string& a, const std::string& b) {
        return !less(a, b) && !less(b, a);
    };
    for (const auto& a : texts) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const auto& b : texts) {
            EXPECT_EQ(Sign(CompareCellTexts(a, b)), -Sign(CompareCellTexts(b, a))) << a << "|" << b;
            for (const auto& c : texts) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a << "<" << b << "<" << c;
                }
                if (equiv(a, b) && equiv(b, c)) {
                    EXPECT_TRUE(equiv(a, c)) << a << "~" << b << "~" << c;
                }
            }
        }
    }
    // Ordinary columns keep their visible order: numbers by value, then letters.
    auto rows = Rows({"Zeta", "10", "", "9", "alpha", "+10"});
    SortRows(rows, 0, true);
    EXPECT_EQ(Ids(rows), (std::vector<int>{3, 4, 2, 6, 1, 5}));
}

}  // namespace
}  // namespace korvane
