/*
 * Tests the low-level text helpers of the master-data readers. NextLine cuts one line off the
 * front of a string_view, SplitFields splits a line at semicolons and trims ASCII blanks, and
 * ParseDateTimeText reads loosely written dates into a valid DateTime.
 */
#include "masterdata/CsvText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateTime.h"

namespace korvane {
namespace {

// NextLine shortens the view on each call, so the loop ends once the buffer is used up.
std::vector<std::string> Lines(std::string_view buffer) {
    std::vector<std::string> lines;
    while (!buffer.empty()) lines.emplace_back(NextLine(buffer));
    return lines;
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string_view> views;
    SplitFields(line, views);
    // Copies into strings, because the views point into the caller's line.
    return {views.begin(), views.end()};
}

TEST(CsvText, NextLineKeepsLineFeedAndTakesRestWithoutOne) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("a;b\r\nc\nd"), (V{"a;b\r\n", "c\n", "d"}));
    EXPECT_EQ(Lines("\n\n"), (V{"\n", "\n"}));
    // A carriage return alone does not end a line.
    EXPECT_EQ(Lines("a\rb\rc"), (V{"a\rb\rc"}));
    // A NUL byte is an ordinary character and does not end the line.
    EXPECT_EQ(Lines(std::string("a\0b\nc", 5)), (V{std::string("a\0b\n", 4), "c"}));
    std::string_view empty;
    EXPECT_EQ(NextLine(empty), "");
}

TEST(CsvText, SplitFieldsTrimsAndHasNoQuoting) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {";;", {"", "", ""}},
        {" 4711 ;\tx\v\f;y \r\n", {"4711", "x", "y"}},
        {"\"a;b\";c", {"\"a", "b\"", "c"}},
        {"M\xfcller ;\xa0x\xa0", {"M\xfcller", "\xa0x\xa0"}},  // 0xA0 is no blank here
        {std::string("a\0b;c", 5), {std::string("a\0b", 3), "c"}},
        {"a\rb;c\r", {"a\rb", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Fields(c.line), c.fields) << c.line;

    std::vector<std::string_view> limited;
    // With a limit of 2, the last field takes the rest unsplit and is trimmed only at its ends: "b
    // ;c;d " becomes "b ;c;d".
    SplitFields("a;b ;c;d ", limited, 2);
    EXPECT_EQ(limited, (std::vector<std::string_view>{"a", "b ;c;d"}));
}

TEST(DateText, ReadsAndNormalisesLenientDates) {
    struct Case {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"", DateTime::Date(2000, 1, 1)},
        {"24.12.1995", DateTime::Date(1995, 12, 24)},
        {"3.7.85", DateTime::Date(1985, 7, 3)},
        {"07.08.05", DateTime::Date(2005, 8, 7)},
        {"1.1.20", DateTime::Date(1920, 1, 1)},
        {"1.1.199", DateTime::Date(2099, 1, 1)},
        {"31.02.2001", DateTime::Date(2001, 2, 28)},
        {"29.02.2004", DateTime::Date(2004, 2, 29)},
        {"29.02.1900", DateTime::Date(1900, 2, 28)},
        {"29.02.2000", DateTime::Date(2000, 2, 29)},
        {"31.04.2006", DateTime::Date(2006, 4, 30)},
        {"0.0.1999", DateTime::Date(1999, 1, 1)},
        {"15.13.1999", DateTime::Date(1999, 12, 15)},
        {"x 5 / 6 - 1977", DateTime::Date(1977, 6, 5)},
        {"P.a.P", DateTime::Date(2001, 1, 1)},
        {"02.01.2025 13:45:07", DateTime::Make(2025, 1, 2, 13, 45, 7)},
        {"02.01.2025 24:60:60", DateTime::Make(2025, 1, 2, 0, 0, 0)},
        {"99999999999999999999.1.1980", DateTime::Date(1980, 1, 31)},
        // Ten digits make the number up to the largest int, and are clamped beyond.
        {"1.1.1000000000", DateTime::Date(1000000000, 1, 1)},
        {"1.1.2147483647", DateTime::Date(2147483647, 1, 1)},
        {"1.1.2147483648", DateTime::Date(2147483647, 1, 1)},
        {"1.1.99999999999999999999", DateTime::Date(2147483647, 1, 1)},
        {"\xfc\xff.\x80", DateTime::Date(2000, 1, 1)},
    };
    for (const auto& c : cases) {
        DateTime d = ParseDateTimeText(c.text);
        // Every input, however malformed, must yield a valid date.
        EXPECT_TRUE(d.valid) << c.text;
        EXPECT_EQ(d, c.expected) << c.text << " -> " << FormatDate(d);
    }
}

}  // namespace
}  // namespace korvane
