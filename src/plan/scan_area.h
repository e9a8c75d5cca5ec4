#pragma once
// The part of a plan sheet that is scanned for labels: rows 1 .. row_max - 1,
// columns col_min .. col_max - 1, the same for every plan sheet.

#include <optional>

#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// Looks up row_max and, when at least one row is scanned, col_min and col_max.
// nullopt when the area holds no position (row_max 1, or col_max not above
// col_min). Fatal error when a key is missing, or when a bound lies outside
// what a sheet has (row_max, col_min or col_max below 1, col_min past the
// last column, row_max or col_max past the last row or column plus one, as
// they are exclusive), naming the key and its value.
std::optional<cell_area> plan_scan_area(const config_section& g_conf);

}  // namespace tvdispo
