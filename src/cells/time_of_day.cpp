#include "cells/time_of_day.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "cells/ascii_text.h"
#include "cells/unicode_text.h"
#include "cells/value.h"
#include "errors/fatal_error.h"
#include "platform/c_locale_number.h"
#include "platform/local_clock.h"

namespace tvdispo {

namespace {

// A text that is not a time; `where` (the sheet and cell, when the caller
// knows them) comes first, so that the planner can find the text.
[[noreturn]] void fail_to_read(std::string_view s, const std::string& where,
                               const std::string& why = "expected hours:minutes such as 20:30") {
    std::string message = "cannot read the time \"" + std::string(s) + "\": " + why;
    throw fatal_error(where.empty() ? message : where + ": " + message);
}

// The fields between colons ("20:15" gives 20 and 15).
std::vector<std::string_view> fields_of(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string_view::npos;
         start = colon + 1)
        fields.push_back(text.substr(start, colon - start));
    fields.push_back(text.substr(start));
    return fields;
}

// The length of the run of decimal digits at `at`.
std::size_t digits_at(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && detail::is_ascii_digit(text[end]))
        ++end;
    return end - at;
}

// Hours: an optional sign and decimal digits, nothing else.
std::int64_t hours_of(std::string_view field, std::string_view s, const std::string& where) {
    std::size_t sign = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    if (field.size() == sign || digits_at(field, sign) != field.size() - sign)
        fail_to_read(s, where);
    // from_chars takes a minus but not a plus.
    std::string_view number = field[0] == '+' ? field.substr(1) : field;
    std::int64_t hours = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), hours);
    if (error != std::errc() || end != number.data() + number.size())
        fail_to_read(s, where, "the hours are too large");
    return hours;
}

// A decimal real number: sign, digits with an optional point (digits on at
// least one side), optional exponent. No hexadecimal, no inf or nan.
bool is_decimal_real(std::string_view field) {
    std::size_t at = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    std::size_t whole = digits_at(field, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < field.size() && field[at] == '.') {
        fraction = digits_at(field, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0)
        return false;
    if (at < field.size() && (field[at] == 'e' || field[at] == 'E')) {
        ++at;
        if (at < field.size() && (field[at] == '+' || field[at] == '-'))
            ++at;
        std::size_t exponent = digits_at(field, at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    return at == field.size();
}

// strtod in the C locale, whatever locale the process runs in, so that the
// point is always the decimal separator. It takes tiny values to 0 and gives
// an infinity for values too large, where from_chars gives up on both.
double decimal_real(std::string_view field) {
    std::string text(field);
    return c_locale_number(text.c_str());
}

// Nearest whole number, halves to the even neighbour.
double rounded_half_even(double number) {
    double below = std::floor(number);
    double excess = number - below;
    if (excess > 0.5 || (excess == 0.5 && std::fmod(below, 2.0) != 0.0))
        return below + 1;
    return below;
}

// The minutes field, a decimal number, rounded half to even to whole minutes.
double minutes_of(std::string_view field, std::string_view s, const std::string& where) {
    if (!is_decimal_real(field))
        fail_to_read(s, where);
    double minutes = decimal_real(field);
    if (!std::isfinite(minutes))
        fail_to_read(s, where, "the minutes are too large");
    return rounded_half_even(minutes);
}

// Whole hours or minutes as text, at least two digits after the sign.
std::string padded(double whole) {
    char digits[400];
    std::snprintf(digits, sizeof digits, "%02.0f", std::fabs(whole));
    std::string text = whole < 0 ? "-" : "";
    text += digits;
    return text;
}

}  // namespace

time_of_day time_in_hours(double hours) {
    return time_of_day{time_of_day::state::hours, hours};
}

time_of_day time_absent() {
    return time_of_day{time_of_day::state::absent, 0};
}

time_of_day time_untimed() {
    return time_of_day{time_of_day::state::untimed, 0};
}

bool operator==(const time_of_day& a, const time_of_day& b) {
    if (a.current != b.current)
        return false;
    return a.current != time_of_day::state::hours || a.hours == b.hours;
}

bool is_earlier(const time_of_day& a, const time_of_day& b) {
    return a.current == time_of_day::state::hours && b.current == time_of_day::state::hours &&
           a.hours < b.hours;
}

// The formats name the pattern that the configuration gives for the time
// texts; every text is read by the one rule below whatever they say.
time_of_day fixed_time_from_string(std::string_view s, std::string_view /*time_format*/,
                                   const std::string* /*time_format_fallback*/,
                                   const std::string& where) {
    if (s == "None")
        return time_absent();
    std::string trimmed = trim_unicode(s);
    std::string_view time = std::string_view(trimmed).substr(0, trimmed.find(' '));
    std::vector<std::string_view> fields = fields_of(time);
    if (fields.size() < 2)
        fail_to_read(s, where);
    std::int64_t hours = hours_of(fields[0], s, where);
    double minutes = minutes_of(fields[1], s, where);
    return time_in_hours(static_cast<double>(hours) + minutes / 60);
}

// Negative hours (from a text such as -5:30) count their whole hours
// downwards, so that the minutes stay 0 to 59 and the text reads back as the
// same value: -4.5 gives -05:30, which reads as -5 + 30/60. Minutes that round
// up to 60 carry into the hours.
std::string format_time_of_day(const time_of_day& time) {
    if (time.current == time_of_day::state::absent)
        throw fatal_error("cannot write a start time for a spot whose time cell was empty");
    if (time.current == time_of_day::state::untimed)
        throw fatal_error("cannot write a start time for a spot of a plan without times");
    if (!std::isfinite(time.hours))
        throw fatal_error("cannot write the time " + real_text(time.hours) + " as hours:minutes");
    double whole = time.hours < 0 ? std::floor(time.hours) : std::trunc(time.hours);
    double minutes = rounded_half_even((time.hours - whole) * 60);
    if (minutes >= 60) {
        whole += 1;
        minutes -= 60;
    }
    return padded(whole) + ":" + padded(minutes);
}

std::string time_message_text(const time_of_day& time) {
    switch (time.current) {
        case time_of_day::state::hours:
            return real_text(time.hours);
        case time_of_day::state::absent:
            return "None";
        case time_of_day::state::untimed:
            break;
    }
    std::time_t epoch = 0;
    std::tm local{};
    char text[64] = "";
    if (local_clock_time(epoch, local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace tvdispo
