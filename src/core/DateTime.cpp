/*
 * Builds, formats and converts the stored date-time. Conversions go through std::tm: ToTm turns
 * the fields into a tm, the C library (mktime, timegm, localtime_r, gmtime_r) normalises or shifts
 * it, and FromTm reads the fields back with the millisecond carried beside, since tm has no room
 * for it. Lenient parsing ends in LenientDate, which clamps into the calendar.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

namespace korvane {

DateTime DateTime::Date(int year, int month, int day) {
    return Make(year, month, day, 0, 0, 0, 0);
}

// No field is checked: Make(2023, 2, 30) is marked valid as given; only LenientDate and
// ParseDateTimeText clamp.
DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                        int millisecond) {
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.millisecond = millisecond;
    d.valid = true;
    return d;
}

std::strong_ordering DateTime::CompareFields(const DateTime& o) const {
    if (auto c = year <=> o.year; c != 0) return c;
    if (auto c = month <=> o.month; c != 0) return c;
    if (auto c = day <=> o.day; c != 0) return c;
    if (auto c = hour <=> o.hour; c != 0) return c;
    if (auto c = minute <=> o.minute; c != 0) return c;
    if (auto c = second <=> o.second; c != 0) return c;
    return millisecond <=> o.millisecond;
}

std::string FormatDate(const DateTime& date) {
    if (!date.valid) return {};
    char buf[64];
    // Zero padded: 3 May 2024 gives "03.05.2024"; %04d is a minimum width, so a five-digit year
    // prints whole.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", date.day, date.month, date.year);
    return buf;
}

namespace {

std::tm ToTm(const DateTime& v) {
    std::tm t{};
    // A year read from a file can be any int; the offset must not overflow.
    t.tm_year = v.year < INT_MIN + 1900 ? INT_MIN : v.year - 1900;
    t.tm_mon = v.month - 1;
    t.tm_mday = v.day;
    t.tm_hour = v.hour;
    t.tm_min = v.minute;
    t.tm_sec = v.second;
    // -1 lets mktime decide whether daylight saving applies; the timegm callers set it to 0
    // themselves.
    t.tm_isdst = -1;
    return t;
}

DateTime FromTm(const std::tm& t, int millisecond) {
    return DateTime::Make(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                          millisecond);
}

}  // namespace

int LocalUtcOffsetMinutes(const DateTime& local) {
    std::tm t = ToTm(local);
    // -1 is also the valid second before 01:00 on 1 January 1970 in Central Europe;
    // only a failed conversion leaves the week day untouched.
    t.tm_wday = -1;
    std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1) && t.tm_wday == -1) return 0;
    std::tm loc{};
    localtime_r(&when, &loc);
    // tm_gmtoff is in seconds east of UTC, so summer time in Central Europe gives 7200 / 60 = 120.
    return static_cast<int>(loc.tm_gmtoff / 60);
}

DateTime ToLocalFromOffset(const DateTime& value, int offsetMinutes) {
    std::tm t = ToTm(value);
    t.tm_isdst = 0;
    // timegm reads the fields as if UTC; subtracting the offset gives the real instant: 12:00 at
    // +60 is 11:00 UTC.
    std::time_t utc = timegm(&t) - static_cast<std::time_t>(offsetMinutes) * 60;
    std::tm loc{};
    localtime_r(&utc, &loc);
    return FromTm(loc, value.millisecond);
}

DateTime AddDays(const DateTime& value, int days) {
    std::tm t = ToTm(value);
    t.tm_isdst = 0;
    // Days are added as seconds on a UTC reading, so no daylight saving change shifts the hour;
    // 31.01. plus one day normalises to 01.02.
    std::time_t base = timegm(&t) + static_cast<std::time_t>(days) * 86400;
    std::tm out{};
    gmtime_r(&base, &out);
    DateTime r = FromTm(out, value.millisecond);
    // FromTm always marks the result valid; this keeps an invalid input invalid.
    r.valid = value.valid;
    return r;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

DateTime LenientDate(int year, int month, int day) {
    // The two steps run in order: 5 becomes 2005, 19 becomes 2019 and passes the second test
    // untouched, 85 becomes 1985.
    if (year < 20) year += 2000;
    if (year < 200) year += 1900;
    month = std::clamp(month, 1, 12);
    // The month is clamped first so the day fits that month: 31.02.2023 becomes 28.02.2023.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    return DateTime::Date(year, month, day);
}

DateTime ParseDateTimeText(std::string_view text) {
    int values[6] = {0, 0, 0, 0, 0, 0};
    size_t i = 0;
    // Each pass skips to the next digit run or A/P letter and fills the next slot; leftover slots
    // stay 0 when the text runs out.
    for (int& value : values) {
        while (i < text.size() && !(text[i] >= '0' && text[i] <= '9') && text[i] != 'A' &&
               text[i] != 'a' && text[i] != 'P' && text[i] != 'p')
            ++i;
        if (i == text.size()) break;
        char c = text[i];
        if (c == 'A' || c == 'a' || c == 'P' || c == 'p') {
            value = (c == 'P' || c == 'p') ? 1 : 0;
            ++i;
            continue;
        }
        // Long digit runs stop at the largest int instead of overflowing.
        long long digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (digits <= INT_MAX) digits = digits * 10 + (text[i] - '0');
            ++i;
        }
        value = static_cast<int>(std::min<long long>(digits, INT_MAX));
    }
    // "24.12.05 18:30" fills 24, 12, 5, 18, 30, 0 and so gives 24.12.2005 18:30:00.
    auto [day, month, year, hour, minute, second] = values;
    DateTime date = LenientDate(year, month, day);
    if (hour > 23) hour = 0;
    if (minute > 59) minute = 0;
    if (second > 59) second = 0;
    return DateTime::Make(date.year, date.month, date.day, hour, minute, second);
}

}  // namespace korvane
