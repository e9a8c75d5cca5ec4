#include "plan/spot_row_extras.h"

#include "cells/cell_conversions.h"
#include "config/config_cell.h"

namespace tvdispo {

namespace {

// A column that is switched on by a value above 0; 0 when off.
std::int64_t switched_column(const config_section& p_conf, std::string_view key) {
    return config_above_zero(p_conf, key) ? config_column(p_conf, key) : 0;
}

}  // namespace

extra_columns extra_columns_of(const config_section& p_conf) {
    std::int64_t col_allowed_days = switched_column(p_conf, "col_allowed_days");
    return {col_allowed_days, switched_column(p_conf, "col_position")};
}

value read_allowed_days(const sheet& ws, std::int64_t row, const extra_columns& columns) {
    if (columns.col_allowed_days == 0)
        return make_empty();
    return make_text(allowed_days_text(cell_value(cell_at(ws, row, columns.col_allowed_days))));
}

value read_position(const sheet& ws, std::int64_t row, const extra_columns& columns) {
    if (columns.col_position == 0)
        return make_empty();
    return cell_value(cell_at(ws, row, columns.col_position));
}

}  // namespace tvdispo
