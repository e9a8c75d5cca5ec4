#pragma once
// What a cell's value looks like to the detectors: a time, an interval, a
// list of weekdays, a duration, a day of the month, a label word.

#include <optional>
#include <string>
#include <string_view>

#include "cells/value.h"

namespace tvdispo {

enum class time_shape { none, start, interval };

// How a cell reads as a time. Named apart from the plan's time_reading (how a
// plan profile gives its times), as one program may hold one type per name.
struct time_shape_reading {
    time_shape shape = time_shape::none;
    bool dot = false;  // written 20.00 rather than 20:00, which tvdispo cannot read
};

// A time text ("20:00", "20:00-21:30", "20:00 - 21:30 h") or a time of day
// alone (a date value of the time-only form) reads as a start time.
time_shape_reading time_shape_of(const value& v);

// Weekday numbers 1 to 7 separated by commas ("1,2,3", "6, 7"), or one of
// them as a whole number.
bool is_day_list(const value& v);

// A spot length: a whole number of seconds (1 to 3600), or such digits
// followed by a unit ("30''", "20 sec").
bool is_duration(const value& v);

// The day of the month that a day header cell stands for: a whole number 1 to
// 31 (also as text) or a date-time's day.
std::optional<int> day_number(const value& v);

// A text as labels compare: trimmed, lower case, inner runs of blanks as one
// blank, without a trailing colon, full stop or asterisk.
std::string label_key(std::string_view text);

// The text of a value as the listing shows it: "'Acme'".
std::string quoted(const value& v);

// A text in single quotes, as the listing shows names: "'TV One'".
std::string quoted_text(const std::string& text);

}  // namespace tvdispo
