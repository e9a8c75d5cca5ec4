#pragma once
// The guarded read of a label cell's station and show: the one place where a
// failure is caught. A plan sheet often holds label cells that are no spots
// (a legend, a note beside the grid); their rows have no station text, so the
// label is warned about and skipped instead of ending the run.

#include <cstdint>
#include <optional>
#include <string>

#include "cells/value.h"
#include "cells/workbook.h"
#include "run/config.h"

namespace tvdispo {

struct station_show {
    std::string tv;         // name_key of the station cell
    std::string show_name;  // name_key of the show cell; "" without col_show
};

// Reads the show (when p_conf has col_show) and the station of the label
// `lab` at `label`. The station cell must hold a text. On any failure (a
// station cell without text, a missing or unusable col_tv or col_show) logs
// "Probably missleading spot value {lab} at row {row} column {col} in sheet
// {title} stacktrace: {error}" and gives nullopt.
std::optional<station_show> read_station_show(const cell& label, const value& lab,
                                              const std::string& title,
                                              const config_section& p_conf);

}  // namespace tvdispo
