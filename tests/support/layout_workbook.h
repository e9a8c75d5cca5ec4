#pragma once
// Workbooks for the detectors' tests, described as sheets of cells and
// written with libxlsxwriter, then read back as the detectors see them.

#include <cstdint>
#include <string>
#include <vector>

#include "suggest/sheet_snapshot.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

struct layout_cell {
    enum class kind { text, number, date, time, blank };
    kind what = kind::text;
    int row = 0;
    int column = 0;
    std::string text;
    double number = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::uint32_t fill = 0;  // RGB of a solid fill; 0: none
};

// A cell of each kind at its row and column (from 1), with its content (a fill
// cell: a blank with a solid fill).
layout_cell text_cell(int row, int column, std::string text, std::uint32_t fill = 0);
layout_cell number_cell(int row, int column, double number);
layout_cell date_cell(int row, int column, int year, int month, int day);
layout_cell time_cell(int row, int column, int hour, int minute);
layout_cell fill_cell(int row, int column, std::uint32_t fill);

struct layout_sheet {
    std::string name;
    std::vector<layout_cell> cells;
};

// Writes the sheets as a workbook at `path`.
void write_layout(const std::string& path, const std::vector<layout_sheet>& sheets);

// The sheets as the detectors read them (with formats), from a workbook
// written in `folder`.
std::vector<sheet_snapshot> layout_snapshots(const temp_folder& folder,
                                             const std::vector<layout_sheet>& sheets);

// One sheet so read.
sheet_snapshot layout_snapshot(const layout_sheet& sheet);

// Cells in a row: `texts` from `column` on.
void add_row(layout_sheet& sheet, int row, int column, const std::vector<std::string>& texts);

// Day numbers first_day .. last_day in `row`, from `column` on.
void add_day_numbers(layout_sheet& sheet, int row, int column, int first_day, int last_day);

// The dates of `month` (days first_day .. last_day) in `row`, from `column` on.
void add_dates(layout_sheet& sheet, int row, int column, int year, int month, int first_day,
               int last_day);

}  // namespace tvdispo::testing
