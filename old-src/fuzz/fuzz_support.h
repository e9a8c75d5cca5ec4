#pragma once
// Helpers shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "cells/workbook.h"

namespace tvdispo::fuzzing {

// Runs `step`, swallowing the fatal_error that a refused input raises; any
// other exception escapes and so counts as a finding.
void tolerate_refusal(const std::function<void()>& step);

// A file of this process in the temporary folder, holding `bytes` (replaced
// on each call); its path ends in `extension`. Removed at exit.
const std::string& fuzz_file_with(const std::uint8_t* data, std::size_t size,
                                  const std::string& extension);

// Everything a run reads of a cell, by (sheet position, row, column).
struct cell_reading {
    std::string text;        // cell_text of the value
    bool date = false;       // holds_date
    std::string fill;        // fill_color_text
    int style = 0;           // style_index
    std::string coordinate;  // cell_coordinate
};
using workbook_reading = std::map<std::tuple<int, std::int64_t, std::int64_t>, cell_reading>;

// Reads every stored cell of every sheet of `wb` (sheet names and titles, the
// last stored row, the cell just below it too, which must read empty). Each
// cell's fatal_error (a value that cannot be read) is tolerated and leaves
// the cell out.
workbook_reading read_every_cell(const workbook& wb);

}  // namespace tvdispo::fuzzing
