#pragma once
// A sheet read once for the detectors: every stored cell with its value and,
// for forms, its style and fill, looked up by position without a second read
// of the workbook.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cells/value.h"
#include "cells/workbook.h"

namespace tvdispo {

struct snapshot_cell {
    std::int64_t row = 0;
    std::int64_t column = 0;
    value v;
    int style = 0;
    std::string fill;  // ARGB text, empty when none
};

// Positions without a stored cell that take a format from their row or column.
struct snapshot_area {
    cell_area area;
    int style = 0;
    std::string fill;
};

struct sheet_snapshot {
    std::string name;
    int position = 0;
    std::vector<snapshot_cell> cells;  // rows top-down, columns left to right
    std::vector<snapshot_area> areas;  // with_formats only
    std::unordered_map<std::int64_t, std::size_t> index;
    std::int64_t last_row = 0;
    std::int64_t last_column = 0;
};

// Reads every stored cell of `ws` that holds a value; with `with_formats`,
// their styles and fills, the empty cells with a fill of their own and the
// formatted areas too (what an unavailable cell may look like). An empty cell
// without a fill reads as style 0, whatever style it has: only fills mark
// unavailable cells.
sheet_snapshot snapshot_sheet(const sheet& ws, bool with_formats);

// Every sheet of the workbook, in the order of the tabs.
std::vector<sheet_snapshot> snapshot_workbook(const workbook& wb, bool with_formats);

// The value at a position; the empty value where nothing is stored.
const value& snapshot_value(const sheet_snapshot& s, std::int64_t row, std::int64_t column);

// The style and fill at a position: its stored cell's, or its formatted
// area's, or style 0 without fill.
snapshot_area snapshot_format(const sheet_snapshot& s, std::int64_t row, std::int64_t column);

// "B3" for row 3, column 2.
std::string position_name(std::int64_t row, std::int64_t column);

// "cell B3 'Acme'": a cell as evidence names it, with its text form.
std::string cell_evidence(const sheet_snapshot& s, std::int64_t row, std::int64_t column);

}  // namespace tvdispo
