#pragma once
// Times of spots and programme rows: a number of hours (not wrapped at 24),
// absent (read from an empty cell) or untimed (a profile without times).

#include <string>
#include <string_view>

namespace tvdispo {

struct time_of_day {
    enum class state { hours, absent, untimed };
    state current = state::untimed;
    double hours = 0;  // state hours only
};

time_of_day time_in_hours(double hours);
time_of_day time_absent();
time_of_day time_untimed();

// Equal hours, or both absent, or both untimed.
bool operator==(const time_of_day& a, const time_of_day& b);

// True when both are in hours and a's are fewer. Two untimed values (and any
// pair in different states, or two absent values) are not earlier than each
// other.
bool is_earlier(const time_of_day& a, const time_of_day& b);

// Reads a time text: "None" exactly gives absent; otherwise the trimmed text's
// part before the first space, split at ":", hours a whole number in decimal
// digits with an optional sign, minutes a finite decimal real number rounded
// half to even, further fields ignored; the result is hours + minutes / 60.
// The formats are accepted and not consulted (`time_format_fallback` may be
// null). Fatal error naming the text, after `where` (such as the sheet and
// cell it was read from) when given, when it is not of that form.
time_of_day fixed_time_from_string(std::string_view s, std::string_view time_format,
                                   const std::string* time_format_fallback,
                                   const std::string& where = "");

// HH:MM from a time in hours: whole hours truncated, minutes rounded half to
// even (60 carries into the hour), each at least two digits. A negative time
// counts its hours downwards so that the text reads back as the same value
// (-4.5 gives -05:30). Fatal error for absent, untimed or a non-finite value.
std::string format_time_of_day(const time_of_day& time);

// The form of a time inside messages: the hours as a real number (20.5, 20.0),
// "None" for absent, the local date-time of the Unix epoch for untimed
// (YYYY-MM-DD HH:MM:SS in the machine's time zone).
std::string time_message_text(const time_of_day& time);

}  // namespace tvdispo
