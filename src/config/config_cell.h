#pragma once
// Rows and columns that the configuration gives, checked against what a sheet
// can address, so that a wrong number fails naming its key. Every row or
// column key of either side (plan or disposition) is read through here.

#include <cstdint>
#include <optional>
#include <string_view>

#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// The required whole number `key`, which must be a row of a sheet
// (1 .. last_row_of_format). Fatal error naming the key otherwise.
std::int64_t config_row(const config_section& section, std::string_view key);

// The required whole number `key`, which must be a column of a sheet
// (1 .. last_column_of_format). Fatal error naming the key otherwise.
std::int64_t config_column(const config_section& section, std::string_view key);

// presence: config_column of `key` when it is present, else nullopt.
std::optional<std::int64_t> config_column_if_present(const config_section& section,
                                                     std::string_view key);

// The cell at the configured row `row_key` and column `column_key`.
cell config_cell(const sheet& ws, const config_section& section, std::string_view row_key,
                 std::string_view column_key);

// presence: the cell of `row` in the column `column_key` gives (checked as
// config_column) when the key is present; else nullopt.
std::optional<cell> config_cell_in_row(const sheet& ws, const config_section& section,
                                       std::int64_t row, std::string_view column_key);

// pair: the cell at row `row_key` and column `column_key` when both keys are
// present (config_pair), each checked as config_row and config_column; else
// nullopt.
std::optional<cell> config_cell_if_pair(const sheet& ws, const config_section& section,
                                        std::string_view row_key, std::string_view column_key);

}  // namespace tvdispo
