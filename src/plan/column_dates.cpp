#include "plan/column_dates.h"

#include <algorithm>

namespace tvdispo {

void column_dates_note(column_dates& dates, std::int64_t row, std::int64_t column, const value& v) {
    if (row < 2 || v.kind != value_kind::date)
        return;
    dates.latest.insert_or_assign(column, v);
    dates.latest_row.insert_or_assign(column, row);
}

std::int64_t column_date_row_above(const column_dates& dates, const cell& label) {
    auto found = dates.latest_row.find(label.column());
    return found == dates.latest_row.end() ? 0 : found->second;
}

// The upward search ends at row 2, so that is the cell the message names. A
// label in row 1 has nothing above it at all; naming row 2 there would point
// below the label, so the label cell itself is named instead.
const value& column_date_above(const column_dates& dates, const cell& label) {
    auto found = dates.latest.find(label.column());
    if (found != dates.latest.end())
        return found->second;
    cell last_examined =
        cell_at(label.on(), std::min<std::int64_t>(label.row(), 2), label.column());
    throw fatal_error("No date found above position " + cell_coordinate(last_examined));
}

}  // namespace tvdispo
