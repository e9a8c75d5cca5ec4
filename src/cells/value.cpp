#include "cells/value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

constexpr std::int64_t microseconds_per_day = 86'400'000'000;
constexpr std::int64_t milliseconds_per_day = 86'400'000;

// Serials at or beyond this magnitude cannot be counted in 64-bit days with
// room left for the calendar arithmetic (about 2.5e16 years).
constexpr double largest_serial = 9e18;

// Day counts (since 1970-01-01) of the days from which the date systems count.
const std::int64_t day_1899_12_30 = calendar_days_from_civil({1899, 12, 30});
const std::int64_t day_1899_12_31 = calendar_days_from_civil({1899, 12, 31});
const std::int64_t day_1904_01_01 = calendar_days_from_civil({1904, 1, 1});

// The calendar date of a whole serial. The 1900 system counts a 29 February
// 1900 (serial 60) that the calendar lacks, so serials below it are counted
// from 31 December 1899 and serials above it from 30 December 1899.
calendar_date date_of_whole_serial(std::int64_t serial, bool date1904) {
    if (date1904)
        return calendar_civil_from_days(day_1904_01_01 + serial);
    if (serial == 60)
        return {1900, 2, 29};
    return calendar_civil_from_days((serial < 60 ? day_1899_12_31 : day_1899_12_30) + serial);
}

// The whole serial of a calendar date, the inverse of date_of_whole_serial.
std::int64_t whole_serial_of_date(const calendar_date& date, bool date1904) {
    if (date1904)
        return calendar_days_from_civil(date) - day_1904_01_01;
    if (date.year == 1900 && date.month == 2 && date.day == 29)
        return 60;
    std::int64_t days = calendar_days_from_civil(date);
    std::int64_t serial = days - day_1899_12_30;
    return serial > 60 ? serial : days - day_1899_12_31;
}

// The message behind the place it concerns, when there is one.
std::string with_where(const std::string& where, const std::string& message) {
    return where.empty() ? message : where + ": " + message;
}

// A field padded with zeros to `width` digits, its sign (if any) in front.
std::string padded(std::int64_t number, int width) {
    std::string digits = std::to_string(number < 0 ? -static_cast<unsigned long long>(number)
                                                   : static_cast<unsigned long long>(number));
    if (digits.size() < static_cast<std::size_t>(width)) {
        digits.insert(0, width - digits.size(), '0');
    }
    return number < 0 ? "-" + digits : digits;
}

// HH:MM:SS, then a point and six digits when the second has a fraction.
std::string time_text(std::int64_t microsecond_of_day) {
    std::int64_t seconds = microsecond_of_day / 1'000'000;
    std::int64_t fraction = microsecond_of_day % 1'000'000;
    std::string text = padded(seconds / 3600, 2);
    text += ':';
    text += padded(seconds / 60 % 60, 2);
    text += ':';
    text += padded(seconds % 60, 2);
    if (fraction != 0) {
        text += '.';
        text += padded(fraction, 6);
    }
    return text;
}

// The shortest round-trip digits of a finite non-zero magnitude and the
// decimal exponent of its first digit (1.5e+16 gives "15" and 16).
std::pair<std::string, int> shortest_digits(double magnitude) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::scientific);
    std::string_view text(buffer.data(), result.ptr - buffer.data());
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    std::string_view exponent_text = text.substr(e + 1);
    if (exponent_text.front() == '+')
        exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    return {digits, exponent};
}

// Positional form of digits d1 d2 ... whose first digit stands at 10^exponent,
// with at least one digit after the point.
std::string positional_text(const std::string& digits, int exponent) {
    if (exponent < 0)
        return "0." + std::string(-exponent - 1, '0') + digits;
    std::size_t whole_length = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole_length) {
        return digits + std::string(whole_length - digits.size(), '0') + ".0";
    }
    return digits.substr(0, whole_length) + "." + digits.substr(whole_length);
}

// Exponent form: the digits with a point after the first when there are more,
// e, the exponent's sign and at least two exponent digits.
std::string exponent_text(const std::string& digits, int exponent) {
    std::string mantissa =
        digits.size() > 1 ? digits.substr(0, 1) + "." + digits.substr(1) : digits;
    return mantissa + "e" + (exponent < 0 ? "-" : "+") + padded(std::abs(exponent), 2);
}

// True for a whole number small enough to write in plain digits.
bool is_whole_digits_number(double number) {
    return std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e16;
}

// The text form of a boolean, an error or a formula (with its "=").
std::string other_text(const value& v) {
    if (v.other == other_kind::formula)
        return "=" + v.text;
    return v.text;
}

// Kind other: the text is what cell_text shows, so each maker fills it.
value make_other(other_kind kind, std::string text) {
    value v;
    v.kind = value_kind::other;
    v.other = kind;
    v.text = std::move(text);
    return v;
}

// Dates are equal as instants: the same form and the same fields (a time-only
// value carries no date fields worth comparing).
bool same_date(const date_value& a, const date_value& b) {
    if (a.time_only != b.time_only)
        return false;
    if (a.microsecond_of_day != b.microsecond_of_day)
        return false;
    return a.time_only || (a.year == b.year && a.month == b.month && a.day == b.day);
}

}  // namespace

value make_empty() {
    return {};
}

value make_text(std::string text) {
    value v;
    v.kind = value_kind::text;
    v.text = std::move(text);
    return v;
}

value make_number(double number) {
    value v;
    v.kind = value_kind::number;
    v.number = number;
    return v;
}

value make_date(const date_value& date) {
    value v;
    v.kind = value_kind::date;
    v.date = date;
    return v;
}

value make_calendar_date(const calendar_date& date) {
    date_value midnight;
    midnight.year = date.year;
    midnight.month = date.month;
    midnight.day = date.day;
    return make_date(midnight);
}

value make_boolean(bool truth) {
    return make_other(other_kind::boolean, truth ? "TRUE" : "FALSE");
}

value make_error(std::string code) {
    return make_other(other_kind::error, std::move(code));
}

value make_formula(std::string formula) {
    return make_other(other_kind::formula, std::move(formula));
}

value make_unwritable(std::string json_text) {
    return make_other(other_kind::unwritable, std::move(json_text));
}

bool is_empty(const value& v) {
    return v.kind == value_kind::empty;
}

bool operator==(const value& a, const value& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
        case value_kind::empty:
            return true;
        case value_kind::text:
            return a.text == b.text;
        case value_kind::number:
            return a.number == b.number;
        case value_kind::date:
            return same_date(a.date, b.date);
        case value_kind::other:
            return a.other == b.other && a.text == b.text;
    }
    return false;
}

bool date_less(const date_value& a, const date_value& b) {
    if (a.time_only != b.time_only)
        return a.time_only;
    if (a.time_only)
        return a.microsecond_of_day < b.microsecond_of_day;
    return std::tie(a.year, a.month, a.day, a.microsecond_of_day) <
           std::tie(b.year, b.month, b.day, b.microsecond_of_day);
}

calendar_date calendar_date_of(const date_value& date, const std::string& what) {
    if (date.time_only) {
        throw fatal_error(what + " is a time of day (" + time_text(date.microsecond_of_day) +
                          ") without a calendar date; a date was expected");
    }
    return {date.year, date.month, date.day};
}

std::string cell_text(const value& v) {
    switch (v.kind) {
        case value_kind::empty:
            return "None";
        case value_kind::text:
            return v.text;
        case value_kind::number:
            if (is_whole_digits_number(v.number)) {
                return std::to_string(static_cast<long long>(v.number));
            }
            return real_text(v.number);
        case value_kind::date:
            if (v.date.time_only)
                return time_text(v.date.microsecond_of_day);
            return calendar_date_text({v.date.year, v.date.month, v.date.day}) + " " +
                   time_text(v.date.microsecond_of_day);
        case value_kind::other:
            return other_text(v);
    }
    return {};
}

// Not-a-number and the infinities have no decimal form; they read as the
// words a planner would recognise. Negative zero keeps its sign so that the
// text reads back as the same double.
std::string real_text(double number) {
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(number) ? "-" : "";
    double magnitude = std::fabs(number);
    if (magnitude == 0)
        return sign + "0.0";
    auto [digits, exponent] = shortest_digits(magnitude);
    bool positional = magnitude >= 1e-4 && magnitude < 1e16;
    return sign +
           (positional ? positional_text(digits, exponent) : exponent_text(digits, exponent));
}

std::string calendar_date_text(const calendar_date& date) {
    return padded(date.year, 4) + "-" + padded(date.month, 2) + "-" + padded(date.day, 2);
}

// The time is rounded to the nearest millisecond from the fraction above the
// serial's whole part (also for negative serials: -0.25 is 18:00). A round-up
// to a full day moves the date on, or gives midnight for a time of day alone.
date_value date_from_serial(double serial, bool date1904, const std::string& where) {
    if (!(std::fabs(serial) < largest_serial)) {
        throw fatal_error(with_where(where, "the date serial number " + real_text(serial) +
                                                " stands for no date that can be shown"));
    }
    double whole = std::floor(serial);
    auto days = static_cast<std::int64_t>(whole);
    std::int64_t millisecond = std::llround((serial - whole) * milliseconds_per_day);
    if (millisecond >= milliseconds_per_day) {
        millisecond -= milliseconds_per_day;
        days += 1;
    }
    date_value date;
    date.microsecond_of_day = millisecond * 1000;
    if (serial < 1) {
        date.time_only = true;
        return date;
    }
    calendar_date day = date_of_whole_serial(days, date1904);
    date.year = day.year;
    date.month = day.month;
    date.day = day.day;
    return date;
}

// Dates before the first day of the date system have no serial that reads
// back as a date, so writing one would store a wrong value.
double serial_from_date(const date_value& date, bool date1904, const std::string& where) {
    double fraction = static_cast<double>(date.microsecond_of_day) / microseconds_per_day;
    if (date.time_only)
        return fraction;
    calendar_date day{date.year, date.month, date.day};
    std::int64_t serial = whole_serial_of_date(day, date1904);
    if (serial < 1) {
        std::string first_day = date1904 ? "1904-01-02" : "1900-01-01";
        throw fatal_error(with_where(where, "the date " + calendar_date_text(day) +
                                                " lies before " + first_day +
                                                ", the first date that the workbook's date "
                                                "system can store"));
    }
    return static_cast<double>(serial) + fraction;
}

}  // namespace tvdispo
