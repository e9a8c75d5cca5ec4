#pragma once
// Reading the spots of one plan sheet.

#include <cstddef>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/spot_position.h"

namespace tvdispo {

// True when `v` equals an entry of `labels` (same kind, same value; texts
// exactly, case and blanks included): the one test of what a label is.
bool spot_label_in(const std::vector<value>& labels, const value& v);

// Scans rows 1 .. row_max - 1, columns col_min .. col_max - 1 of `ws` and
// turns every cell whose value equals an entry of spot_labels into a
// spot_position filed under its station key, in scan order. A label whose
// show or station cannot be read is warned about and skipped; the other
// faults (time texts, a label without a date above it, missing keys) are
// fatal errors. The spots are numbered by number_walk_spots from
// `first_index` on.
station_positions extract_target_positions(const sheet& ws, const config_section& g_conf,
                                           const config_section& p_conf,
                                           std::size_t first_index = 0);

// Sets the spots' walk_index from `first_index` on, station by station in
// the map's order, in scan order within a station: with the count of the
// spots that the walk's earlier sheets gave, each spot's number in the whole
// walk, in the order the run record notes them.
void number_walk_spots(station_positions& found, std::size_t first_index);

}  // namespace tvdispo
