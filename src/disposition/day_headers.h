#pragma once
// A likely mistake in a form's layout that a run passes over: day columns
// whose header does not name the day they stand for (col_disp_area_start one
// off puts every spot a day early or late).

#include <cstdint>
#include <optional>
#include <string>

#include "cells/workbook.h"
#include "record/run_record.h"

namespace tvdispo {

// Looks at the header row above the first programme row (`row_start` − 1)
// in the day columns of days 1 .. `last_day`, the first of which is
// `first_column`. A cell holding a whole number from 1 to 31, or a date,
// that is not the day its column stands for makes one item for the sheet,
// naming the first such cell and how many there are. `form` is the output
// file's name as the planner knows it. Nothing when row_start is 1.
std::optional<attention_item> form_day_header_attention(const sheet& ws, std::int64_t row_start,
                                                        std::int64_t first_column,
                                                        std::int64_t last_day,
                                                        const std::string& form,
                                                        const std::string& column_key);

}  // namespace tvdispo
