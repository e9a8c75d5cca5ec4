#pragma once
// Finding the cell of a disposition sheet that receives a spot.

#include <cstdint>
#include <optional>
#include <string>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "cells/workbook.h"
#include "run/config.h"

namespace tvdispo {

// The day of month of a spot's date. Fatal error naming `what` for a time of
// day alone or a value that is no date.
int spot_day(const value& date, const std::string& what);

// The column of `date`'s day on a sheet whose first day column stands for
// `first_day`: col_disp_area_start + day - first_day (read from d_conf, so a
// missing key is a fatal error). With days_per_sheet the sheet holds only the
// days first_day .. first_day + days_per_sheet - 1, and a day outside them has
// no column there (nullopt). The column is not bounded here.
std::optional<std::int64_t> spot_day_column(const config_section& d_conf, std::int64_t first_day,
                                            const value& date);

// The first day of the sheet after one whose first day is `first_day`:
// first_day + days_per_sheet (a missing key is a fatal error).
std::int64_t next_sheet_first_day(const config_section& d_conf, std::int64_t first_day);

// One pass down the spot's day column over rows row_start .. row_max - 1 of
// `ws`, reading the programme columns from `ws_ref`. The exact pass accepts
// the first free row whose start time and show equal the spot's; the relaxed
// pass the first free row whose start time is not earlier. An empty
// allowed-days or start-time cell in a free row ends the search. A day that
// the sheet does not hold (spot_day_column) gives nothing without a search.
// Past the last row that either sheet stores every row reads alike, so the
// first of them is looked at alone: row_max may lie far beyond the sheet.
// Reads only. Fatal errors: missing keys, allowed days that are no list of
// whole numbers, unreadable start times, a day column outside the format.
std::optional<cell> find_matching_cell(const sheet& ws, const sheet& ws_ref,
                                       const config_section& d_conf, std::int64_t row_start,
                                       std::int64_t row_max, std::int64_t first_day,
                                       const value& date, const std::string& show_name,
                                       const time_of_day& time_start, int day_of_week17,
                                       bool exact_match);

// The exact pass, then, when it finds nothing, the relaxed pass.
std::optional<cell> find_matching_cell_2ways(const sheet& ws, const sheet& ws_ref,
                                             const config_section& d_conf, std::int64_t row_start,
                                             std::int64_t row_max, std::int64_t first_day,
                                             const value& date, const std::string& show_name,
                                             const time_of_day& time_start, int day_of_week17);

}  // namespace tvdispo
