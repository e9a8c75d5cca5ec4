#include "cells/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tvdispo::testing {
namespace {

std::string date_name(const calendar_date& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
           std::to_string(date.day);
}

// Day counts and weekdays around the turns that trip calendar code: the
// epoch, the century years 1900 (common) and 2000 (leap) and 2100 (common),
// Sundays, and the ends of the years files carry.
TEST(Calendar, DayCountsAndWeekdays) {
    struct dated {
        calendar_date date;
        std::int64_t days;
        int weekday;
    };
    const dated cases[] = {
        {{1970, 1, 1}, 0, 4},      {{1969, 12, 31}, -1, 3},   {{1900, 2, 28}, -25509, 3},
        {{1900, 3, 1}, -25508, 4}, {{2000, 2, 29}, 11016, 2}, {{2000, 3, 1}, 11017, 3},
        {{2024, 5, 5}, 19848, 7},  {{2024, 5, 6}, 19849, 1},  {{2100, 2, 28}, 47540, 7},
        {{2100, 3, 1}, 47541, 1},  {{1, 1, 1}, -719162, 1},   {{9999, 12, 31}, 2932896, 5},
    };
    for (const dated& each : cases) {
        SCOPED_TRACE(date_name(each.date));
        EXPECT_EQ(calendar_days_from_civil(each.date), each.days);
        calendar_date back = calendar_civil_from_days(each.days);
        EXPECT_EQ(date_name(back), date_name(each.date));
        EXPECT_EQ(calendar_weekday17(each.date), each.weekday);
    }
}

// Day by day over some 4,400 years, BC years included: the count goes back
// to the same date, the next count is the next day, and the weekdays follow
// each other Monday 1 to Sunday 7.
TEST(Calendar, ConsecutiveDaysAgree) {
    calendar_date previous = calendar_civil_from_days(-1'500'000);
    for (std::int64_t days = -1'500'000 + 1; days < 100'000; ++days) {
        calendar_date date = calendar_civil_from_days(days);
        ASSERT_EQ(calendar_days_from_civil(date), days) << date_name(date);
        ASSERT_TRUE(calendar_day_exists(date)) << date_name(date);
        bool next_in_month = date.day == previous.day + 1 && date.month == previous.month;
        bool first_of_month =
            date.day == 1 && previous.day == calendar_days_in_month(previous.year, previous.month);
        ASSERT_TRUE(next_in_month || first_of_month) << date_name(date);
        ASSERT_EQ(calendar_weekday17(date), calendar_weekday17(previous) % 7 + 1)
            << date_name(date);
        previous = date;
    }
}

TEST(Calendar, DaysInMonthFollowTheGregorianCalendar) {
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(calendar_days_in_month(2023, month), common[month - 1]) << month;
        EXPECT_EQ(calendar_days_in_month(2024, month), month == 2 ? 29 : common[month - 1])
            << month;
    }
    EXPECT_EQ(calendar_days_in_month(1900, 2), 28);
    EXPECT_EQ(calendar_days_in_month(2000, 2), 29);
    EXPECT_EQ(calendar_days_in_month(2100, 2), 28);
    EXPECT_EQ(calendar_days_in_month(2400, 2), 29);
    EXPECT_EQ(calendar_days_in_month(-4, 2), 29);  // 5 BC, a leap year counted backwards
    EXPECT_EQ(calendar_days_in_month(2024, 0), 0);
    EXPECT_EQ(calendar_days_in_month(2024, 13), 0);
}

TEST(Calendar, WhichDaysExist) {
    struct existing {
        calendar_date date;
        bool exists;
    };
    const existing cases[] = {
        {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{1900, 2, 29}, false},
        {{2000, 2, 29}, true},  {{2100, 2, 29}, false}, {{2024, 4, 30}, true},
        {{2024, 4, 31}, false}, {{2024, 12, 31}, true}, {{2024, 1, 0}, false},
        {{2024, 0, 1}, false},  {{2024, 13, 1}, false}, {{2024, 5, -1}, false},
    };
    for (const existing& each : cases)
        EXPECT_EQ(calendar_day_exists(each.date), each.exists) << date_name(each.date);
}

// The weekday of a year far beyond any day count: 400 years are a whole
// number of weeks, so it is the weekday of the same day 400 * n years earlier.
TEST(Calendar, WeekdayOfHugeYears) {
    const std::int64_t eras = 20'000'000'000'000'000;  // 8e18 years later
    EXPECT_EQ(calendar_weekday17({2024 + 400 * eras, 5, 5}), 7);
    EXPECT_EQ(calendar_weekday17({2024 - 400 * eras, 5, 6}), 1);
}

}  // namespace
}  // namespace tvdispo::testing
