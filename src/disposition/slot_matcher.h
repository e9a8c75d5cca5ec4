#pragma once
// Finding the cell of a disposition sheet that receives a spot.
//
// The rule, which every search gives whatever it keeps from earlier ones:
// walk down the spot's day column (col_disp_area_start + day - first_day of
// the searched sheet) from row_start to row_max - 1. A row whose target cell
// holds a value, has the avoided fill colour or an avoided style, or whose
// allowed days leave out the spot's weekday, is passed over; a free row with
// an empty allowed-days or start-time cell ends the walk. The exact pass takes
// the first remaining row whose start time and show equal the spot's; when it
// finds none, the relaxed pass takes the first remaining row whose start time
// is not earlier than the spot's. The first free cell of the day column whose
// row fits wins.
//
// The searches of one station keep what they read (programme_memo): the
// profile's settings, each programme row's cells and, for each day column,
// the free rows found so far (day_column.h), so that a busy day does not walk
// again over the rows its earlier spots took. The memo changes the cost, never
// the answer: a search through it gives what the plain walk above gives.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cells/time_of_day.h"
#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"
#include "disposition/day_column.h"
#include "record/move_reason.h"

namespace tvdispo {

// The spot that a search places: its date (only the day of month counts),
// show key, start time and the weekday of its day in the campaign month,
// Monday 1 .. Sunday 7.
struct spot_query {
    value date;
    std::string show_name;
    time_of_day time_start;
    int day_of_week17 = 0;
};

// Where a search looks: the target cells on `ws`, the programme columns on
// `ws_ref` (same rows), the profile, the rows row_start .. row_max - 1 and the
// day of month of ws's first day column.
struct programme_area {
    sheet ws;
    sheet ws_ref;
    config_section d_conf;
    std::int64_t row_start = 0;
    std::int64_t row_max = 0;
    std::int64_t first_day = 1;
};

// Which pass of the rule placed a spot.
enum class match_pass { exact, relaxed };

// The programme row that received a spot, as the search read it on ws_ref.
struct matched_programme_row {
    std::int64_t row = 0;
    std::optional<std::string> show;  // the name key; nullopt without col_disp_show
    time_of_day time_start;           // untimed without col_disp_time_start
};

// The answer of a search that found a cell.
struct slot_match {
    cell target;  // on ws, in the programme row and the spot's day column
    match_pass pass;
    matched_programme_row programme;
};

// The day of month of a spot's date. Fatal error naming `what` for a time of
// day alone or a value that is no date.
int spot_day(const value& date, const std::string& what);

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

// A programme row as every explanation of a relaxed placement sees it,
// whatever the spot: its show key and, once read, whether its programme
// cells could be read, its start and its allowed days. The pointers lead
// into the memo's entry of the row, which stays while the outline does.
struct programme_row_outline {
    programme_row_memo* entry = nullptr;  // nullptr: the row is not outlined yet
    bool sight_read = false;
    bool readable = true;  // false: a start time or allowed-days cell that is unreadable
    std::optional<time_of_day> time;
    bool days_column = false;  // the profile has col_disp_allowed_days
};

// An optional key of the profile, looked up when a search first needs it:
// then `value` holds its value, or nullopt when the key is absent.
template <typename T>
struct optional_setting {
    bool looked_up = false;
    std::optional<T> value;
};

// A required key of the profile, looked up when a search first needs it
// (nullopt until then; a missing key is a fatal error at that moment).
template <typename T>
using required_setting = std::optional<T>;

// What the searches of one station (one reference sheet, one profile) have
// read: the profile's settings, the programme rows, so that no programme cell
// is read or parsed twice, and what each day column searched holds
// (day_column.h). The configuration does not change during a run and the
// sheets change only where programme_memo_note_write is told, so a search with
// the memo gives what reading every cell afresh would give, errors included.
struct programme_memo {
    required_setting<std::int64_t> col_area_start;
    optional_setting<std::int64_t> days_per_sheet;
    optional_setting<std::string> color_to_avoid;
    optional_setting<std::vector<std::int64_t>> style_ids_to_avoid;
    optional_setting<std::int64_t> col_allowed_days;
    optional_setting<std::int64_t> col_show;
    optional_setting<std::int64_t> col_time_start;
    required_setting<std::string> time_format;
    optional_setting<std::string> time_format_fallback;
    // By row; looked up for every row of every day column read, never walked
    // in order, so a hash map.
    std::unordered_map<std::int64_t, programme_row_memo> rows;
    // The rows from outline_first down as explanations see them, by row
    // (each explanation walks them all in order, so a vector); dropped
    // whenever an entry of `rows` goes.
    std::vector<programme_row_outline> outlines;
    std::int64_t outline_first = 0;
    day_column_slots slots;
    std::map<day_column_key, day_column> columns;
};

// The column of the spot's day on area.ws: col_disp_area_start + day -
// first_day (a missing key, or one that is not a column of a sheet, is a
// fatal error naming it). With days_per_sheet the sheet holds only the days
// first_day .. first_day + days_per_sheet - 1, and a day outside them has no
// column there (nullopt). The sum is not bounded here.
std::optional<std::int64_t> spot_day_column(const programme_area& area, const value& date,
                                            programme_memo& memo);

// Tells `memo` that `written` was written (after set_cell_value). A label in a
// row that a search gave takes that row of its day column; a cell of a
// programme column of `ws_ref` makes the next searches read its row and every
// day column again; any other cell of a day column read so far makes the next
// search read that column again.
void programme_memo_note_write(programme_memo& memo, const sheet& ws_ref, const cell& written);

// The show and start time of programme row `row` of area.ws_ref, read as
// the searches read them (through `memo`, so a row read before is not read
// again): the show's name key, nullopt without col_disp_show; the start
// untimed without col_disp_time_start, absent when its cell is empty. Fatal
// error for a start time that cannot be read, naming its cell.
matched_programme_row programme_row_at(const programme_area& area, std::int64_t row,
                                       programme_memo& memo);

// One pass of the rule (the exact pass when `exact_match`, else the relaxed
// pass) for `spot` in `area`. A day that the sheet does not hold
// (spot_day_column) gives nothing without a search. Rows that neither sheet
// stores read alike, so the first of such a run is looked at alone: row_max
// may lie far beyond the sheet. Reads only. Fatal errors: missing keys,
// allowed days that are no list of whole numbers, unreadable start times, a
// day column outside the format.
std::optional<slot_match> find_matching_cell(const programme_area& area, const spot_query& spot,
                                             bool exact_match);

// The exact pass, then, when it finds nothing, the relaxed pass, reading
// through the station's memo (kept for one reference sheet and one profile).
// Both passes look at the same rows and end at the same row, so one walk
// serves both.
std::optional<slot_match> find_matching_cell_2ways(const programme_area& area,
                                                   const spot_query& spot, programme_memo& memo);

// Why the exact pass of the rule finds no row for `spot` in `area`, as it
// stands before the relaxed pass's cell is written: what kept the first row
// of the spot's show and start (its cell taken, avoided by fill or style,
// its weekdays, a free row above it that ends the search), or that the show
// has no row at that start, or no row at all, or that the profile has no
// show column. Reads through the station's memo and never throws for a
// programme cell that the search did not need; a fatal error only where
// the search itself would have stopped first.
move_reason explain_relaxed_match(const programme_area& area, const spot_query& spot,
                                  programme_memo& memo);

// Whether the profile keeps `target` (a cell of area.ws) free of spots: its
// fill is color_to_avoid or its style is in style_ids_to_avoid, as the
// searches see it. Fatal errors as the search's for those keys.
bool slot_is_avoided(const programme_area& area, const cell& target, programme_memo& memo);

}  // namespace tvdispo
