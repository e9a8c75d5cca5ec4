#pragma once
// The day of a plan column: the nearest date cell above a label, in rows 2 and
// below. The scan visits rows top-down, so when it reaches a label, the last
// date it noted in that column (rows 2 .. row - 1) is the one the label takes;
// no column is walked up again per label.

#include <cstdint>
#include <map>

#include "cells/value.h"
#include "cells/workbook.h"

namespace tvdispo {

// The latest date noted per column, and its row, for one scan of one sheet.
struct column_dates {
    std::map<std::int64_t, value> latest;
    std::map<std::int64_t, std::int64_t> latest_row;
};

// Notes the value of a scanned cell when it passes the date test (kind date,
// either form) and stands in row 2 or below; row 1 never gives a date.
void column_dates_note(column_dates& dates, std::int64_t row, std::int64_t column, const value& v);

// The date of the label cell `label`, which must lie below every cell noted so
// far in its column. Fatal error "No date found above position {coordinate}"
// naming row 2 of its column (the label cell itself when it stands in row 1).
const value& column_date_above(const column_dates& dates, const cell& label);

// The row of the date that column_date_above gives for `label`; 0 when none
// was noted in its column.
std::int64_t column_date_row_above(const column_dates& dates, const cell& label);

}  // namespace tvdispo
