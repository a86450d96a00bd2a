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

}  // namespace
}  // namespace korvane
