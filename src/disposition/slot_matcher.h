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

// One pass down the spot's day column (col_disp_area_start + day - first_day)
// over rows row_start .. row_max - 1 of `ws`, reading the programme columns
// from `ws_ref`. The exact pass accepts the first free row whose start time
// and show equal the spot's; the relaxed pass the first free row whose start
// time is not earlier. An empty allowed-days or start-time cell in a free row
// ends the search. Reads only.
std::optional<cell> find_matching_cell(const sheet& ws, const sheet& ws_ref,
                                       const config_section& d_conf, std::int64_t row_start,
                                       std::int64_t row_max, std::int64_t first_day,
                                       const value& date, const std::string& show_name,
                                       const time_of_day& time_start, int day_of_week17,
                                       bool exact_match);

// The exact pass, then, when it finds nothing, the relaxed pass.
std::optional<cell> find_matching_cell_2ways(const sheet& ws, const sheet& ws_ref,
                                             const config_section& d_conf,
                                             std::int64_t row_start, std::int64_t row_max,
                                             std::int64_t first_day, const value& date,
                                             const std::string& show_name,
                                             const time_of_day& time_start, int day_of_week17);

}  // namespace tvdispo
