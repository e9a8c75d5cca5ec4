#pragma once
// Filling one disposition workbook with the spots of its stations.

#include <cstdint>
#include <string>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/cover_page.h"
#include "plan/spot_position.h"
#include "record/run_record.h"

namespace tvdispo {

// What a fill does beyond filling, as its run asks.
struct fill_policy {
    bool go_on_without_cell = false;  // a check: a spot without a cell is noted, not fatal
    bool look_for_attention = false;  // a report or a check: the form's attention items are noted
};

// For each station of `target_positions`, in order: chooses its sheet, writes
// the general information block, finds the first programme row, copies the
// programme rows (just_copy), and places its spots in date order through the
// slot matcher. Writes into the open workbook only. What becomes of each spot
// goes into `record` (the pass and the programme row of each placement,
// skipped and unplaced spots). A spot without a cell is a fatal error, unless
// the policy goes on without it; with look_for_attention, a form whose day
// headers name other days or whose avoided cells match none gives attention
// items. The campaign month is the cover's start month.
void fill_disposition(workbook& wb, const cover_page_info& cover,
                      const station_positions& target_positions, const config_section& d_conf,
                      const config_section& g_conf, run_record& record, fill_policy policy = {});

// The sheet that receives the station's spots, as the fill chooses it: the
// first sheet with take_first_sheet, else the last sheet whose name in lower
// case is the station key in lower case. Fatal error when there is none.
sheet disposition_station_sheet(const workbook& wb, const config_section& d_conf,
                                const std::string& tv);

// The first programme row of a station's sheet, as the fill finds it:
// row_disp_area_start when given, else the row after the last caption
// cap_disp_time_start in column col_disp_time_start. Fatal error naming the
// key or the station when it cannot be found.
std::int64_t disposition_row_start(const sheet& ws, const config_section& d_conf,
                                   const config_section& g_conf, const std::string& tv);

}  // namespace tvdispo
