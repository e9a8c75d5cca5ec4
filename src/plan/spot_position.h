#pragma once
// The records that plan reading gives to the disposition side.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "plan/ordered_map.h"

namespace tvdispo {

// One spot read from a plan sheet.
struct spot_position {
    value date;  // the nearest date cell above the label, as read
    time_of_day time_start;
    time_of_day time_end;
    value lab;              // the label cell's value, written into the disposition
    std::string show_name;  // name_key of the show cell, "" without col_show
    value allowed_days;     // allowed_days_text as a text, or empty
    value position;         // the position cell's value, or empty
    // Where it was read: the plan sheet's name and the label cell.
    std::string plan_sheet;
    std::int64_t plan_row = 0;
    std::int64_t plan_column = 0;
    // The spot's number in the walk over the plan's sheets, from 0: the run
    // record finds the spot's entry by it.
    std::size_t walk_index = 0;
    std::int64_t date_row = 0;  // the row of the date cell above the label, in its column
};

// Station key (trimmed, lower-cased name) -> its spots in scan order.
using station_positions = ordered_map<std::vector<spot_position>>;

}  // namespace tvdispo
