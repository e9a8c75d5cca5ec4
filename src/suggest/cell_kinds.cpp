#include "suggest/cell_kinds.h"

#include <cctype>
#include <cmath>

#include "cells/unicode_text.h"

namespace tvdispo {

namespace {

// ASCII digits only: times and day numbers are written so in any language.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads H:MM or HH:MM (or with a dot) at `at`; moves `at` past it.
bool read_clock(std::string_view text, std::size_t& at, bool& dot) {
    std::size_t start = at;
    while (at < text.size() && is_digit(text[at]) && at - start < 2)
        ++at;
    if (at == start || at >= text.size() || (text[at] != ':' && text[at] != '.'))
        return false;
    dot = text[at] == '.';
    ++at;
    if (at + 2 > text.size() || !is_digit(text[at]) || !is_digit(text[at + 1]))
        return false;
    at += 2;
    // Seconds, as a time of day written out in full shows them.
    if (at + 3 <= text.size() && text[at] == ':' && is_digit(text[at + 1]) &&
        is_digit(text[at + 2]))
        at += 3;
    return true;
}

// Blanks around the hyphen of an interval ("20:00 - 21:30") are allowed.
void skip_blanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
}

}  // namespace

time_shape_reading time_shape_of(const value& v) {
    if (v.kind == value_kind::date)
        return {v.date.time_only ? time_shape::start : time_shape::none, false};
    if (v.kind != value_kind::text)
        return {};
    std::string text = trim_unicode(v.text);
    std::string_view view = text;
    std::size_t at = 0;
    bool dot = false;
    if (!read_clock(view, at, dot))
        return {};
    skip_blanks(view, at);
    if (at == view.size())
        return {time_shape::start, dot};
    if (view[at] != '-')
        return {};
    ++at;
    skip_blanks(view, at);
    bool second_dot = false;
    if (!read_clock(view, at, second_dot))
        return {};
    // A unit word may follow the interval ("20:00-21:30 h").
    if (at < view.size() && view[at] != ' ')
        return {};
    return {time_shape::interval, dot || second_dot};
}

bool is_day_list(const value& v) {
    if (v.kind == value_kind::number)
        return v.number >= 1 && v.number <= 7 && v.number == std::floor(v.number);
    if (v.kind != value_kind::text)
        return false;
    std::string text = trim_unicode(v.text);
    if (text.empty())
        return false;
    bool want_digit = true;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (want_digit) {
            if (c < '1' || c > '7')
                return false;
            want_digit = false;
        } else if (c == ',') {
            want_digit = true;
        } else {
            return false;
        }
    }
    return !want_digit;
}

bool is_duration(const value& v) {
    if (v.kind == value_kind::number)
        return v.number >= 1 && v.number <= 3600 && v.number == std::floor(v.number);
    if (v.kind != value_kind::text)
        return false;
    std::string text = trim_unicode(v.text);
    std::size_t digits = 0;
    while (digits < text.size() && is_digit(text[digits]))
        ++digits;
    if (digits == 0 || digits > 4)
        return false;
    // What follows the digits is a unit: no further digits.
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (is_digit(text[i]))
            return false;
    }
    return true;
}

std::optional<int> day_number(const value& v) {
    if (v.kind == value_kind::date && !v.date.time_only)
        return v.date.day;
    double number = 0;
    if (v.kind == value_kind::number) {
        number = v.number;
    } else if (v.kind == value_kind::text) {
        std::string text = trim_unicode(v.text);
        if (text.empty() || text.size() > 2)
            return std::nullopt;
        for (char c : text) {
            if (!is_digit(c))
                return std::nullopt;
        }
        number = std::stoi(text);
    } else {
        return std::nullopt;
    }
    if (number < 1 || number > 31 || number != std::floor(number))
        return std::nullopt;
    return static_cast<int>(number);
}

std::string label_key(std::string_view text) {
    std::string lowered = lower_unicode(trim_unicode(text));
    std::string key;
    for (char c : lowered) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!key.empty() && key.back() != ' ')
                key += ' ';
        } else {
            key += c;
        }
    }
    while (!key.empty() &&
           (key.back() == ':' || key.back() == '.' || key.back() == '*' || key.back() == ' '))
        key.pop_back();
    return key;
}

std::string quoted_text(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    out.append(text);
    out.push_back('\'');
    return out;
}

std::string quoted(const value& v) {
    return quoted_text(cell_text(v));
}

}  // namespace tvdispo
