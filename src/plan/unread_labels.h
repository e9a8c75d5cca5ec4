#pragma once
// Label cells that the reading of a plan sheet never visits: on a sheet that
// has no plan profile, or outside the scan area of one that has. Each stands
// under a date in its column, as the spots of the grid do, so it is most
// likely a planned spot lost to a mapping or a bound; a legend of the labels
// beside the grid, under no date, is not counted. Looking for them reads the
// sheet's cells and nothing else, and never changes what the reading takes.

#include <cstdint>
#include <vector>

#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// Where unread labels stand.
enum class unread_place {
    sheet_without_profile,  // anywhere on a sheet that sheet_plan_mappings does not name
    left_of_area,           // left of col_min, above row_max
    right_of_area,          // from col_max on, above row_max
    below_area,             // from row_max down
};

// The unread labels of one place: how many, the first in scan order, and
// the date above each (for the verdict to tell the next month's apart).
struct unread_label_cells {
    unread_place place = unread_place::left_of_area;
    std::int64_t count = 0;
    std::int64_t first_row = 0;
    std::int64_t first_column = 0;
    std::vector<date_value> dates;
};

// The unread labels of `ws`, one entry per place that holds any, in the order
// of unread_place. `mapped` tells whether the sheet is read with a plan
// profile: without one, every label under a date is unread, and all count as
// the sheet's (a mapping is the first thing to fix). Reads
// spot_labels, row_max, col_min and col_max from `g_conf`; their faults are
// fatal errors, as the reading's own are.
std::vector<unread_label_cells> plan_unread_labels(const sheet& ws, const config_section& g_conf,
                                                   bool mapped);

}  // namespace tvdispo
