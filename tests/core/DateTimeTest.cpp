/*
 * Checks the calendar helpers against fixed cases. These cover month lengths under the century
 * leap-year rule, months outside 1 to 12, the local UTC offset, UTC-to-local conversion, date
 * formatting and adding days across a year end.
 */
#include <gtest/gtest.h>

#include "core/DateTime.h"

namespace korvane {
namespace {

TEST(DateTime, DaysInMonthIncludingMonthsOutsideTheYear) {
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {
        {2024, 1, 31},
        {2024, 2, 29},
        {2023, 2, 28},
        {1900, 2, 28},
        {2000, 2, 29},
        {2024, 4, 30},
        {2024, 12, 31},
        // A date field being typed can hold any month; none of its days is valid.
        {2024, 0, 0},
        {2024, 13, 0},
        {2024, -1, 0},
        {2024, 99, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.month;
}

TEST(DateTime, OffsetFollowsDaylightSaving) {
    // Tests run with TZ=Europe/Zurich.
    EXPECT_EQ(LocalUtcOffsetMinutes(DateTime::Date(2021, 1, 15)), 60);
    EXPECT_EQ(LocalUtcOffsetMinutes(DateTime::Date(2021, 7, 15)), 120);
    DateTime utcNoon = DateTime::Make(2021, 7, 15, 12, 0, 0);
    // In July Zurich is 120 minutes ahead of UTC, so noon UTC becomes 14:00 local.
    EXPECT_EQ(ToLocalFromOffset(utcNoon, 0).hour, 14);
    EXPECT_EQ(FormatDate(DateTime::Date(2005, 3, 1)), "01.03.2005");
    EXPECT_EQ(FormatDate(DateTime{}), "");
    // 11 days finish December and 19 more reach 19 January 2021, while the time of day is kept.
    DateTime d = AddDays(DateTime::Make(2020, 12, 20, 8, 30, 5), 30);
    EXPECT_EQ(d, DateTime::Make(2021, 1, 19, 8, 30, 5));
}

}  // namespace
}  // namespace korvane
