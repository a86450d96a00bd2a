#pragma once

#include <compare>
#include <string>
#include <string_view>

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

// A date from three numbers read leniently: a year below 20 is 2000 + year, then a year
// below 200 is 1900 + year; the month is clamped to 1..12 and the day into the month.
DateTime LenientDate(int year, int month, int day);

// The lenient date-time text of the CSV files and the settings: up to six numbers in
// the order day, month, year, hour, minute, second, separated by anything; "A"/"a"
// reads as 0 and "P"/"p" as 1; missing numbers are 0. Two-digit years are completed
// (below 20: 20xx, below 200: 19xx), month and day are clamped into the calendar and a
// time outside the day becomes 0, so the result is always a valid date.
DateTime ParseDateTimeText(std::string_view text);

// Days of the month in the Gregorian calendar; 0 for a month outside 1..12, so that no
// day of it counts as valid.
int DaysInMonth(int year, int month);

}  // namespace korvane
