#pragma once

#include <compare>
#include <string>

namespace korvane {

// A calendar date and time of day as the competition stores it. Birth dates carry
// 00:00:00.000; `valid` false means "no date known".
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool valid = false;

    static DateTime Date(int year, int month, int day);
    static DateTime Make(int year, int month, int day, int hour, int minute, int second,
                         int millisecond = 0);

    // Field-wise comparison (year first, fraction last); ignores `valid`.
    std::strong_ordering CompareFields(const DateTime& other) const;
    bool operator==(const DateTime& other) const = default;
};

// "dd.mm.yyyy" as lists and dialogs show a date; empty for an invalid date.
std::string FormatDate(const DateTime& date);

// Difference of local time to UTC, in minutes, at the given local date and time
// (daylight saving included). Uses the process time zone (TZ).
int LocalUtcOffsetMinutes(const DateTime& local);

// Converts a time given with an offset to UTC (minutes east) into local time.
DateTime ToLocalFromOffset(const DateTime& value, int offsetMinutes);

// Adds whole days; an overflow carries into month and year.
DateTime AddDays(const DateTime& value, int days);

}  // namespace korvane
