#include "cells/iso_dates.h"

#include <charconv>
#include <cmath>

#include "cells/calendar.h"
#include "cells/decimal_text.h"

namespace tvdispo::detail {

namespace {

// A reader over the text, each step taking what it recognises.
struct text_cursor {
    std::string_view rest;

    bool take(char c) {
        if (rest.empty() || rest.front() != c)
            return false;
        rest.remove_prefix(1);
        return true;
    }
    // Exactly `count` digits.
    std::optional<int> digits(std::size_t count) {
        if (rest.size() < count)
            return std::nullopt;
        int number = 0;
        for (std::size_t i = 0; i < count; ++i) {
            char c = rest[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        rest.remove_prefix(count);
        return number;
    }
    // A decimal number (digits, optionally a point and more digits).
    std::optional<double> decimal() {
        std::size_t end = 0;
        while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == '.')) {
            ++end;
        }
        std::optional<double> number = decimal_real(rest.substr(0, end));
        if (number)
            rest.remove_prefix(end);
        return number;
    }
};

// The calendar's days, and the 29 February 1900 of the 1900 date system.
bool day_exists(int year, int month, int day) {
    return calendar_day_exists({year, month, day}) || (year == 1900 && month == 2 && day == 29);
}

// HH:MM[:SS[.fraction]] as microseconds of the day; the fraction is rounded
// to whole microseconds, the resolution of a date value.
std::optional<std::int64_t> parse_time(text_cursor& cursor) {
    auto hour = cursor.digits(2);
    if (!hour || !cursor.take(':'))
        return std::nullopt;
    auto minute = cursor.digits(2);
    if (!minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    std::int64_t microseconds = (*hour * 3600LL + *minute * 60LL) * 1'000'000;
    if (cursor.take(':')) {
        auto second = cursor.decimal();
        if (!second || *second < 0 || *second >= 60)
            return std::nullopt;
        microseconds += std::llround(*second * 1e6);
    }
    if (microseconds >= 86'400'000'000LL)
        return std::nullopt;
    return microseconds;
}

// A zone suffix (Z, +HH:MM, -HHMM) is allowed and passed over.
bool at_end_after_zone(text_cursor& cursor) {
    if (cursor.take('Z'))
        return cursor.rest.empty();
    if (cursor.take('+') || cursor.take('-')) {
        if (!cursor.digits(2))
            return false;
        cursor.take(':');
        if (!cursor.rest.empty() && !cursor.digits(2))
            return false;
    }
    return cursor.rest.empty();
}

// A date with an optional time and zone (2024-02-29, 2024-02-29T20:15:00Z);
// nullopt for anything else or a day that does not exist.
std::optional<date_value> parse_date_time(std::string_view text) {
    text_cursor cursor{text};
    auto year = cursor.digits(4);
    if (!year || !cursor.take('-'))
        return std::nullopt;
    auto month = cursor.digits(2);
    if (!month || !cursor.take('-'))
        return std::nullopt;
    auto day = cursor.digits(2);
    if (!day || !day_exists(*year, *month, *day))
        return std::nullopt;
    date_value date{false, *year, *month, *day, 0};
    if (cursor.rest.empty())
        return date;
    if (!cursor.take('T') && !cursor.take(' '))
        return std::nullopt;
    auto time = parse_time(cursor);
    if (!time || !at_end_after_zone(cursor))
        return std::nullopt;
    date.microsecond_of_day = *time;
    return date;
}

// A time of day alone, with an optional leading T and zone (20:15:00).
std::optional<date_value> parse_time_only(std::string_view text) {
    text_cursor cursor{text};
    cursor.take('T');
    auto time = parse_time(cursor);
    if (!time || !at_end_after_zone(cursor))
        return std::nullopt;
    return date_value{true, 0, 0, 0, *time};
}

// A duration's length in days: weeks and days before T, hours, minutes and
// seconds after it. Years and months have no fixed length and are refused.
std::optional<double> duration_days(std::string_view text) {
    text_cursor cursor{text};
    bool negative = cursor.take('-');
    if (!cursor.take('P') || cursor.rest.empty())
        return std::nullopt;
    double days = 0;
    bool in_time = false;
    bool any_field = false;
    while (!cursor.rest.empty()) {
        if (!in_time && cursor.take('T')) {
            in_time = true;
            continue;
        }
        auto amount = cursor.decimal();
        if (!amount || cursor.rest.empty())
            return std::nullopt;
        char unit = cursor.rest.front();
        cursor.rest.remove_prefix(1);
        if (!in_time && unit == 'W')
            days += *amount * 7;
        else if (!in_time && unit == 'D')
            days += *amount;
        else if (in_time && unit == 'H')
            days += *amount / 24;
        else if (in_time && unit == 'M')
            days += *amount / 1440;
        else if (in_time && unit == 'S')
            days += *amount / 86400;
        else
            return std::nullopt;
        any_field = true;
    }
    if (!any_field)
        return std::nullopt;
    return negative ? -days : days;
}

}  // namespace

std::optional<date_value> iso_date_parse(std::string_view text, bool date1904,
                                         const std::string& where) {
    if (text.empty())
        return std::nullopt;
    if (text.front() == 'P' || text.front() == '-') {
        std::optional<double> days = duration_days(text);
        if (!days)
            return std::nullopt;
        return date_from_serial(*days, date1904, where);
    }
    if (text.size() > 4 && text[4] == '-')
        return parse_date_time(text);
    return parse_time_only(text);
}

}  // namespace tvdispo::detail
