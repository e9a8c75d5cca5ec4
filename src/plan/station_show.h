#pragma once
// The guarded read of a label row's station and show: the one place where a
// failure is caught. A plan sheet often holds label cells that are no spots
// (a legend, a note beside the grid); their rows have no station text, so the
// label is warned about and skipped instead of ending the run.

#include <cstdint>
#include <optional>
#include <string>

#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// The outcome of a guarded step: what it read, or why it failed, on one line.
template <typename Read>
struct guarded_read {
    std::optional<Read> read;
    std::string failure;
};

// The station and show columns of a plan profile; col_show 0 without col_show.
struct station_show_columns {
    std::int64_t col_show = 0;
    std::int64_t col_tv = 0;
};

struct station_show {
    std::string tv;         // name_key of the station cell
    std::string show_name;  // name_key of the show cell; "" without col_show
};

// Looks up col_show (when present) and col_tv, guarded: a missing col_tv or a
// number that is no column becomes the failure. They are the same for every
// row of a sheet, so a scan looks them up once.
guarded_read<station_show_columns> station_show_columns_of(const config_section& p_conf);

// Reads the show and the station of row `row`, guarded: the station cell must
// hold a text, and a failed column lookup fails every row.
guarded_read<station_show> read_station_show(const sheet& ws, std::int64_t row,
                                             const guarded_read<station_show_columns>& columns);

// Logs "Probably missleading spot value {lab} at row {row} column {col} in
// sheet {title} stacktrace: {failure}" for a label cell that is skipped.
void warn_misleading_label(const cell& label, const value& lab, const std::string& title,
                           const std::string& failure);

}  // namespace tvdispo
