#pragma once
// Finding a plan sheet's grid: the row of day dates, the grid's columns, the
// spot labels in it, and the columns of station, show, time, allowed days and
// position by their header texts and by the kinds of the values below them.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cells/calendar.h"
#include "cells/value.h"
#include "suggest/sheet_snapshot.h"
#include "suggest/suggestion.h"

namespace tvdispo {

// Consecutive days of a month or two in consecutive columns of one row.
struct date_run {
    std::int64_t row = 0;
    std::int64_t first_column = 0;
    std::int64_t last_column = 0;
    calendar_date first;
    calendar_date last;
};

// The runs of at least seven consecutive days (a day per column) in the sheet.
std::vector<date_run> date_runs(const sheet_snapshot& s);

struct plan_sheet_reading {
    std::string sheet;
    std::vector<date_run> runs;
    std::int64_t first_column = 0;  // of the grid's day columns
    std::int64_t last_column = 0;
    std::int64_t last_row = 0;  // the last row holding a spot label
    std::vector<value> labels;  // distinct, in order of first appearance
    std::size_t label_cells = 0;
    std::vector<std::string> stations;  // station texts of the label rows, first appearance
    std::map<std::string, std::size_t> station_rows;             // label rows per station text
    std::map<std::string, std::set<std::string>> station_shows;  // show keys per station text
    std::vector<draft_key> profile_keys;
    std::vector<draft_gap> gaps;
    std::vector<std::string> notes;
};

// Reads the plan sheet `s`, whose date runs are `runs` (not empty).
// `station_names` are the lower-case names that stations may have (the blank
// forms' sheet names): a text column whose values are among them is the
// station column even without a header.
// `form_texts` are the lower-case texts of the forms' day-grid sheets: of two
// columns of texts without headers, the show column is the one whose values
// the forms' programme rows hold.
plan_sheet_reading detect_plan_sheet(const sheet_snapshot& s, const std::vector<date_run>& runs,
                                     const std::set<std::string>& station_names,
                                     const std::set<std::string>& form_texts = {});

// Whether a grid value can be a spot label: a short text without blanks, or a
// small whole number.
bool looks_like_label(const value& v);

}  // namespace tvdispo
