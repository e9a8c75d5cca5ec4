#pragma once
// Rows and columns that the configuration gives, checked against what a sheet
// can address, so that a wrong number fails naming its key.

#include <cstdint>
#include <string_view>

#include "cells/workbook.h"
#include "run/config.h"

namespace tvdispo {

// The required whole number `key`, which must be a row of a sheet
// (1 .. last_row_of_format). Fatal error naming the key otherwise.
std::int64_t config_row(const config_section& section, std::string_view key);

// The required whole number `key`, which must be a column of a sheet
// (1 .. last_column_of_format). Fatal error naming the key otherwise.
std::int64_t config_column(const config_section& section, std::string_view key);

// The cell at the configured row `row_key` and column `column_key`.
cell config_cell(const sheet& ws, const config_section& section, std::string_view row_key,
                 std::string_view column_key);

}  // namespace tvdispo
