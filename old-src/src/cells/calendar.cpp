#include "cells/calendar.h"

namespace tvdispo {

namespace {

constexpr std::int64_t days_per_era = 146097;  // 400 years, a whole number of weeks
constexpr std::int64_t era_day_of_1970 = 719468;

bool is_leap_year(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A date as a 400-year era, counted from 0000-03-01, and the day within it;
// years start in March so that the leap day comes last.
struct era_day {
    std::int64_t era = 0;
    std::int64_t day_of_era = 0;
};

era_day era_day_of(const calendar_date& date) {
    std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t year_of_era = year - era * 400;
    std::int64_t day_of_year =
        (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    return {era, year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year};
}

}  // namespace

std::int64_t calendar_days_from_civil(const calendar_date& date) {
    era_day at = era_day_of(date);
    return at.era * days_per_era + at.day_of_era - era_day_of_1970;
}

calendar_date calendar_civil_from_days(std::int64_t days) {
    days += era_day_of_1970;
    std::int64_t era = (days >= 0 ? days : days - (days_per_era - 1)) / days_per_era;
    std::int64_t day_of_era = days - era * days_per_era;
    std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    std::int64_t month_index = (5 * day_of_year + 2) / 153;
    int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int calendar_days_in_month(std::int64_t year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

bool calendar_day_exists(const calendar_date& date) {
    return date.day >= 1 && date.day <= calendar_days_in_month(date.year, date.month);
}

// An era is a whole number of weeks, so the day within the era decides the
// weekday, whatever the year (1970-01-01 was a Thursday).
int calendar_weekday17(const calendar_date& date) {
    std::int64_t days = era_day_of(date).day_of_era - era_day_of_1970 + 3;
    return static_cast<int>((days % 7 + 7) % 7) + 1;
}

}  // namespace tvdispo
