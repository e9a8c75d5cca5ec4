#pragma once
// Calendar arithmetic of the proleptic Gregorian calendar: day counts, month
// lengths, weekdays. Years are 64-bit, since real files carry dates far
// beyond 9999.

#include <cstdint>

namespace tvdispo {

// A calendar date without time of day (the campaign's start and end date).
struct calendar_date {
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
};

// Days from 1970-01-01 to `date` (negative before it). The month must lie in
// 1 .. 12; a day beyond the month's end counts on into the next month. Exact
// for years of magnitude below 2.5e16.
std::int64_t calendar_days_from_civil(const calendar_date& date);

// The date `days` days after 1970-01-01, the inverse of
// calendar_days_from_civil.
calendar_date calendar_civil_from_days(std::int64_t days);

// The number of days of `month` in `year` (28 to 31); 0 for a month outside
// 1 .. 12.
int calendar_days_in_month(std::int64_t year, int month);

// Whether the calendar has `date`: a month in 1 .. 12 and a day from 1 to the
// month's length (so 29 February only in leap years, not in 1900).
bool calendar_day_exists(const calendar_date& date);

// The weekday of `date`, Monday 1 .. Sunday 7. The month must lie in 1 .. 12.
int calendar_weekday17(const calendar_date& date);

}  // namespace tvdispo
