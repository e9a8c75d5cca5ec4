#pragma once
// Writing programme rows from the plan's spots (profiles with just_copy).

#include <cstdint>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/spot_position.h"

namespace tvdispo {

// Writes one programme row per run of equal (show, start time) neighbours of
// `positions` (extraction order), from row_start down, into the station's
// sheet or, with tv_separated_to_multiple_sheets, into every sheet.
void copy_programme_rows(workbook& wb, const config_section& d_conf, const std::string& tv,
                         sheet& station_sheet, std::int64_t row_start,
                         const std::vector<spot_position>& positions);

}  // namespace tvdispo
