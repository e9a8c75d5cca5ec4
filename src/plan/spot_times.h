#pragma once
// The time of a plan row's slot: an interval ("20:00-21:30"), a start time
// alone, or none at all, as the plan profile says.

#include <cstdint>
#include <string>

#include "cells/time_of_day.h"
#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// How a plan profile gives its times; the keys are the same for every row.
struct time_reading {
    bool no_time = false;          // no_time equals true: every spot untimed
    bool only_start_time = false;  // only_start_time equals true
    std::int64_t col_time_int = 0;
    std::string time_format;
};

struct spot_times {
    time_of_day time_start;
    time_of_day time_end;
};

// Looks up no_time and, unless it is true, col_time_int, only_start_time and
// time_format. Fatal error when one is missing or col_time_int is no column.
time_reading time_reading_of(const config_section& p_conf);

// The times of row `row` of `ws`. Untimed without reading the time cell under
// no_time; the start time twice in start-only mode (absent for an empty cell);
// otherwise start and end of the interval text. Fatal error in interval mode
// for a time cell without text (naming the sheet, the cell and what it held),
// for a text without "-" ("There is a problem with time intervals in the plan
// file in row {row} and column {col_time_int}."), and for an unreadable time.
spot_times read_spot_times(const sheet& ws, std::int64_t row, const time_reading& reading);

}  // namespace tvdispo
