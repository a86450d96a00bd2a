#include <gtest/gtest.h>

#include "core/GeburtsdatumText.h"

namespace korvane {
namespace {

struct BirthDateCase {
    const char* text;
    bool valid;
    int year, month, day;
};

TEST(GeburtsdatumText, ReadsTheMaskedFieldAndClampsIntoTheCalendar) {
    const BirthDateCase cases[] = {
        {"24.12.1995", true, 1995, 12, 24},
        {"07.08.05__", true, 2005, 8, 7},   // two-digit year, last places empty
        {"07.08.19__", true, 2019, 8, 7},   // below 20: this century
        {"07.08.20__", true, 1920, 8, 7},   // from 20: the last one
        {"31.04.2006", true, 2006, 4, 30},  // day lowered to the month's length
        {"29.02.2005", true, 2005, 2, 28},  // no leap year
        {"29.02.2004", true, 2004, 2, 29},
        {"31.02.2001", true, 2001, 2, 28},
        {"15.13.2001", true, 2001, 12, 15},  // month clamped
        {"00.00.0000", true, 2000, 1, 1},    // day and month raised to 1, year 0 is 2000
        {"7_.8_.2005", true, 2005, 8, 7},    // a place left open inside the number
        {"05.03.____", false, 0, 0, 0},      // empty year
        {"31.02.", false, 0, 0, 0},
        {"__.__.____", false, 0, 0, 0},  // the empty template
        {"", false, 0, 0, 0},
        {"..", false, 0, 0, 0},
        {"1.2", false, 0, 0, 0},
        {"1.2.3.4", false, 0, 0, 0},
        {"1_2.03.2005", false, 0, 0, 0},  // a gap inside a number is no number
        {"aa.03.2005", false, 0, 0, 0},
        {"01.01.99999999999999", true, 999999999, 1, 1},  // saturates, no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime d = ParseBirthDateField(c.text);
        EXPECT_EQ(d.valid, c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.hour + d.minute + d.second + d.millisecond, 0);
    }
}

TEST(GeburtsdatumText, FieldTextOfADate) {
    EXPECT_EQ(BirthDateFieldText(DateTime::Date(2005, 8, 7)), "07.08.2005");
    EXPECT_EQ(BirthDateFieldText(DateTime{}), "__.__.____");
}

}  // namespace
}  // namespace korvane
