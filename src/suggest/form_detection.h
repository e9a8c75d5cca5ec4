#pragma once
// Finding the layout of a blank form's sheets: the row of day numbers and the
// first day's column, the programme rows and their columns (time, show,
// allowed days, station, position), the fills that mark unavailable day
// cells, the cells labelled for the campaign information and the form's spot
// table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "suggest/label_search.h"
#include "suggest/sheet_snapshot.h"
#include "suggest/suggestion.h"

namespace tvdispo {

// Consecutive days of the month in consecutive columns of one row.
struct day_run {
    std::int64_t row = 0;
    std::int64_t first_column = 0;
    std::int64_t last_column = 0;
    int first_day = 0;
    int last_day = 0;
};

// The longest run of at least seven consecutive day numbers (numbers, texts
// of digits or dates) in consecutive columns of one row; nullopt when none.
std::optional<day_run> day_header(const sheet_snapshot& s);

// A programme column found on a sheet.
struct form_column {
    std::string key;  // col_disp_time_start, ...
    std::int64_t column = 0;
    std::string evidence;
    confidence sure = confidence::sure;
};

// The fills that mark day cells as unavailable (not those that shade whole
// day columns).
struct avoided_fill {
    std::string fill;  // ARGB, when they are of one colour; empty for several
    std::vector<int> styles;
    std::size_t cells = 0;
    std::string evidence;
};

// The campaign information cells of a sheet, by field.
struct info_target {
    std::string prefix;  // "client", "start_date", ...
    labelled_cell cell;
    std::size_t labels = 1;  // labels of that field on the sheet
};

struct spot_table_target {
    std::int64_t first_row = 0;
    std::int64_t label_column = 0;  // 0: none
    std::int64_t name_column = 0;
    std::int64_t duration_column = 0;
    std::string evidence;
};

struct form_sheet_reading {
    std::string sheet;
    int position = 0;
    day_run days;
    std::int64_t first_programme_row = 0;  // 0: no programme rows (an empty grid)
    std::int64_t last_programme_row = 0;
    value time_header;  // the time column's header text
    std::int64_t time_header_row = 0;
    std::vector<form_column> columns;
    bool dotted_times = false;
    std::string time_example;
    std::optional<avoided_fill> avoided;
    std::vector<std::string> notes;
    std::vector<info_target> info;
    std::optional<spot_table_target> spot_table;
};

// Reads a sheet of a form whose day header is `days`.
form_sheet_reading detect_form_sheet(const sheet_snapshot& s, const day_run& days);

// The campaign information cells on a sheet without a day grid (or above a
// grid's header row, `above_row`; 0 for the whole sheet).
std::vector<info_target> detect_info_targets(const sheet_snapshot& s, std::int64_t above_row);

// The form's spot table: a header row naming at least two of label, name and
// duration (not the day header row `skip_row`).
std::optional<spot_table_target> detect_spot_table(const sheet_snapshot& s, std::int64_t skip_row);

// The column of `key` in the reading; nullptr when it was not found.
const form_column* form_column_of(const form_sheet_reading& reading, const std::string& key);

}  // namespace tvdispo
