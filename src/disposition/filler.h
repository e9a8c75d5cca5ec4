#pragma once
// Filling one disposition workbook with the spots of its stations.

#include <cstdint>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/cover_page.h"
#include "plan/spot_position.h"
#include "record/run_record.h"

namespace tvdispo {

// For each station of `target_positions`, in order: chooses its sheet, writes
// the general information block, finds the first programme row, copies the
// programme rows (just_copy), and places its spots in date order through the
// slot matcher. Writes into the open workbook only. A spot without a cell is
// a fatal error, except for a check's record, which notes it and goes on.
// With a record, what becomes of each spot goes into it (the pass and the
// programme row of each placement, skipped and unplaced spots) and a form
// whose day headers name other days gives an attention item.
void fill_disposition(workbook& wb, const station_positions& target_positions,
                      const config_section& d_conf, const config_section& g_conf, std::int64_t year,
                      int month, const cover_page_info& cover, run_record* record = nullptr);

}  // namespace tvdispo
