#pragma once
// Finding the cell of a disposition sheet that receives a spot.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "cells/workbook.h"
#include "disposition/day_column.h"
#include "run/config.h"

namespace tvdispo {

// The day of month of a spot's date. Fatal error naming `what` for a time of
// day alone or a value that is no date.
int spot_day(const value& date, const std::string& what);

// The column of `date`'s day on a sheet whose first day column stands for
// `first_day`: col_disp_area_start + day - first_day (read from d_conf, so a
// missing key is a fatal error). With days_per_sheet the sheet holds only the
// days first_day .. first_day + days_per_sheet - 1, and a day outside them has
// no column there (nullopt). The column is not bounded here.
std::optional<std::int64_t> spot_day_column(const config_section& d_conf, std::int64_t first_day,
                                            const value& date);

// spot_day_column with the profile's settings read once through the
// station's memo (programme_memo, below).
struct programme_memo;
std::optional<std::int64_t> spot_day_column(const config_section& d_conf, std::int64_t first_day,
                                            const value& date, programme_memo& memo);

// The first day of the sheet after one whose first day is `first_day`:
// first_day + days_per_sheet (a missing key is a fatal error).
std::int64_t next_sheet_first_day(const config_section& d_conf, std::int64_t first_day);

// One programme row of a reference sheet as the searches read it; each item
// is read when a search first needs it.
struct programme_row_memo {
    bool weekdays_read = false;
    std::optional<std::vector<std::int64_t>> weekdays;  // nullopt: the cell is empty
    bool show_read = false;
    std::optional<std::string> show;  // the name key; nullopt without col_disp_show
    bool time_read = false;
    std::optional<time_of_day> time_start;  // nullopt: the cell is empty
    bool slot_read = false;
    int slot = -1;  // the number of its show and start time (day_column_slots); -1: no show
};

// What the searches of one station (one reference sheet, one profile) have
// read: the profile's settings, each looked up when a row first needs it, the
// programme rows, so that no programme cell is read or parsed twice, and what
// each day column searched holds (day_column.h), so that a spot's search does
// not walk again over the rows that earlier searches read. The configuration
// does not change during a run and the sheets change only where
// programme_memo_note_write is told, so a search with the memo gives what
// reading every cell afresh would give, errors included.
struct programme_memo {
    std::optional<std::int64_t> col_area_start;
    std::optional<std::optional<std::int64_t>> days_per_sheet;
    std::optional<std::optional<std::string>> color_to_avoid;
    std::optional<std::optional<std::vector<std::int64_t>>> style_ids_to_avoid;
    std::optional<std::optional<std::int64_t>> col_allowed_days;
    std::optional<std::optional<std::int64_t>> col_show;
    std::optional<std::optional<std::int64_t>> col_time_start;
    std::optional<std::string> time_format;
    std::optional<std::optional<std::string>> time_format_fallback;
    // By row; looked up for every row of every day column read, never walked
    // in order, so a hash map.
    std::unordered_map<std::int64_t, programme_row_memo> rows;
    day_column_slots slots;
    std::map<day_column_key, day_column> columns;
};

// Tells `memo` that `written` was written (after set_cell_value). A label in a
// row that a search gave takes that row of its day column; a cell of a
// programme column of `ws_ref` makes the next searches read its row and every
// day column again; any other cell of a day column read so far makes the next
// search read that column again.
void programme_memo_note_write(programme_memo& memo, const sheet& ws_ref, const cell& written);

// One pass down the spot's day column over rows row_start .. row_max - 1 of
// `ws`, reading the programme columns from `ws_ref`. The exact pass accepts
// the first free row whose start time and show equal the spot's; the relaxed
// pass the first free row whose start time is not earlier. An empty
// allowed-days or start-time cell in a free row ends the search. A day that
// the sheet does not hold (spot_day_column) gives nothing without a search.
// Rows that neither sheet stores read alike, so the first of such a run is
// looked at alone: row_max may lie far beyond the sheet.
// Reads only. Fatal errors: missing keys, allowed days that are no list of
// whole numbers, unreadable start times, a day column outside the format.
std::optional<cell> find_matching_cell(const sheet& ws, const sheet& ws_ref,
                                       const config_section& d_conf, std::int64_t row_start,
                                       std::int64_t row_max, std::int64_t first_day,
                                       const value& date, const std::string& show_name,
                                       const time_of_day& time_start, int day_of_week17,
                                       bool exact_match);

// The exact pass, then, when it finds nothing, the relaxed pass. Both passes
// look at the same rows and end at the same row, so one walk serves both.
std::optional<cell> find_matching_cell_2ways(const sheet& ws, const sheet& ws_ref,
                                             const config_section& d_conf, std::int64_t row_start,
                                             std::int64_t row_max, std::int64_t first_day,
                                             const value& date, const std::string& show_name,
                                             const time_of_day& time_start, int day_of_week17);

// find_matching_cell_2ways reading the programme rows through the station's
// memo (kept for one reference sheet and one profile).
std::optional<cell> find_matching_cell_2ways(const sheet& ws, const sheet& ws_ref,
                                             const config_section& d_conf, std::int64_t row_start,
                                             std::int64_t row_max, std::int64_t first_day,
                                             const value& date, const std::string& show_name,
                                             const time_of_day& time_start, int day_of_week17,
                                             programme_memo& memo);

}  // namespace tvdispo
