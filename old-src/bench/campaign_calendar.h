#pragma once
// The calendar of the campaign: days of a month, weekdays, date serials, and
// the day columns of the plan.

#include <vector>

#include "campaign_options.h"

namespace bench {

struct calendar_day {
    int year;
    int month;
    int day;
    int weekday;  // Monday 1 to Sunday 7
    bool next_month;
};

// Number of days of `month` in `year`.
int month_days(int year, int month);

// Weekday of a date, Monday 1 to Sunday 7.
int weekday_of(int year, int month, int day);

// Serial number of a date in the 1900 date system of spreadsheets.
double date_serial(int year, int month, int day);

// The plan's day columns: every day of the campaign month, then every day of
// the next month (the plan shows both; the next month's spots are skipped).
std::vector<calendar_day> plan_days(const options& chosen);

}  // namespace bench
