// Fuzz target: the time and allowed-days readers. The first byte picks what
// the rest is read as: a time text (fixed_time_from_string, then its HH:MM
// and message forms), a cell text or a number for name_key and
// allowed_days_text, a time in hours to format, or a date value.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cells/cell_conversions.h"
#include "cells/time_of_day.h"
#include "cells/value.h"
#include "fuzz_support.h"

using namespace tvdispo;
using tvdispo::fuzzing::tolerate_refusal;

namespace {

// The HH:MM and message forms of a time read back from text.
void exercise_time(const time_of_day& time) {
    time_message_text(time);
    tolerate_refusal([&] {
        std::string formatted = format_time_of_day(time);
        // The HH:MM form reads back as the same time to the half minute.
        time_of_day again = fixed_time_from_string(formatted, "%H:%M", nullptr);
        if (again.current != time_of_day::state::hours)
            __builtin_trap();
        if (std::fabs(time.hours) < 1e6 && std::fabs(again.hours - time.hours) > 1.0 / 120 + 1e-9)
            __builtin_trap();
    });
}

// The keys of a value as the matcher uses them.
void exercise_value(const value& v) {
    name_key(v);
    allowed_days_text(v);
    cell_text(v);
}

// Eight bytes (zero-padded) as a double.
double double_from(std::string_view bytes) {
    unsigned char raw[sizeof(double)] = {};
    std::memcpy(raw, bytes.data(), std::min(bytes.size(), sizeof raw));
    double number;
    std::memcpy(&number, raw, sizeof number);
    return number;
}

// A date value within the fields' ranges, from the bytes.
date_value date_from(std::string_view bytes) {
    std::uint64_t raw[2] = {};
    std::memcpy(raw, bytes.data(), std::min(bytes.size(), sizeof raw));
    date_value date;
    date.time_only = (raw[0] & 1) != 0;
    date.year = static_cast<std::int64_t>((raw[0] >> 1) % 10'000);
    date.month = static_cast<int>((raw[0] >> 20) % 12) + 1;
    date.day = static_cast<int>((raw[0] >> 24) % 28) + 1;
    date.microsecond_of_day = static_cast<std::int64_t>(raw[1] % 86'400'000'000ULL);
    return date;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            std::string fallback = "%H.%M";
            tolerate_refusal(
                [&] { exercise_time(fixed_time_from_string(rest, "%H:%M", &fallback)); });
            break;
        }
        case 1:
            exercise_value(make_text(std::string(rest)));
            break;
        case 2:
            exercise_value(make_number(double_from(rest)));
            break;
        case 3:
            exercise_time(time_in_hours(double_from(rest)));
            break;
        default:
            exercise_value(make_date(date_from(rest)));
            break;
    }
    return 0;
}
