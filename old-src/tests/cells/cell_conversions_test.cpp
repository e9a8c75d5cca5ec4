#include "cells/cell_conversions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tvdispo {
namespace {

value date_on(int year, int month, int day, int hour = 0) {
    date_value date;
    date.year = year;
    date.month = month;
    date.day = day;
    date.microsecond_of_day = hour * 3'600'000'000LL;
    return make_date(date);
}

value time_alone(int hour, int minute) {
    date_value date;
    date.time_only = true;
    date.microsecond_of_day = (hour * 60 + minute) * 60'000'000LL;
    return make_date(date);
}

struct conversion_case {
    value in;
    std::string out;
};

TEST(NameKey, TrimmedAndLowerCasedCellText) {
    const std::vector<conversion_case> cases = {
        {make_text("  News "), "news"},
        {make_text("\u00a0Late Night\u2003"), "late night"},
        {make_text("Late  NIGHT"), "late  night"},
        {make_empty(), "none"},
        {make_text("NONE"), "none"},
        {make_text(" none "), "none"},
        {make_number(24), "24"},
        {make_number(2.5), "2.5"},
        {make_text("STRAßE"), "straße"},
        {make_text("ČAS"), "čas"},
        {make_boolean(true), "true"},
        {time_alone(20, 30), "20:30:00"},
        {make_text(""), ""},
    };
    for (const conversion_case& test : cases)
        EXPECT_EQ(name_key(test.in), test.out) << cell_text(test.in);
}

TEST(AllowedDaysText, DayOfMonthOfADateElseTheCellText) {
    const std::vector<conversion_case> cases = {
        {date_on(2028, 2, 6), "6"},      {date_on(2028, 2, 29, 13), "29"},
        {date_on(1900, 2, 29), "29"},    {make_text("1,2,3,4,5"), "1,2,3,4,5"},
        {make_text(" 1, 2 "), " 1, 2 "}, {make_number(6), "6"},
        {make_number(6.5), "6.5"},       {make_empty(), "None"},
        {time_alone(7, 5), "07:05:00"},  {make_boolean(false), "FALSE"},
    };
    for (const conversion_case& test : cases)
        EXPECT_EQ(allowed_days_text(test.in), test.out) << cell_text(test.in);
}

}  // namespace
}  // namespace tvdispo
