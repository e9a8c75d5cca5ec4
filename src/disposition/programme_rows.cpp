#include "disposition/programme_rows.h"

#include <optional>

#include "cells/unicode_text.h"
#include "config/config_cell.h"
#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// The sheets that receive the programme rows: every sheet, in workbook order,
// with tv_separated_to_multiple_sheets (whatever its value); else the
// station's own.
std::vector<sheet> target_sheets(workbook& wb, const config_section& d_conf,
                                 const sheet& station_sheet) {
    if (!config_has(d_conf, "tv_separated_to_multiple_sheets"))
        return {station_sheet};
    std::vector<sheet> sheets;
    for (int position = 0; position < sheet_count(wb); ++position) {
        sheets.push_back(sheet_at(wb, position));
    }
    return sheets;
}

// Writes `v` into `row` at the column named by `column_key`, when present.
void write_optional(sheet& ws, const config_section& d_conf, std::int64_t row,
                    std::string_view column_key, const value& v) {
    if (std::optional<cell> target = config_cell_in_row(ws, d_conf, row, column_key))
        set_cell_value(*target, v);
}

// The show column, which the copy cannot do without.
std::int64_t show_column(const config_section& d_conf) {
    if (!config_has(d_conf, "col_disp_show")) {
        throw fatal_error(config_key_name(d_conf, "col_disp_show") +
                          " is missing: with just_copy the programme rows are written from the "
                          "plan, and each needs the column of its show.");
    }
    return config_column(d_conf, "col_disp_show");
}

// One programme row: station, show, start time, allowed days and position,
// each in its configured column and in this order.
void write_programme_row(sheet& ws, const config_section& d_conf, const std::string& tv,
                         std::int64_t row, const spot_position& slot) {
    write_optional(ws, d_conf, row, "col_disp_tv", make_text(upper_unicode(tv)));
    cell show = cell_at(ws, row, show_column(d_conf));
    set_cell_value(show, make_text(upper_unicode(slot.show_name)));
    if (std::optional<cell> time_start = config_cell_in_row(ws, d_conf, row, "col_disp_time_start"))
        set_cell_value(*time_start, make_text(format_time_of_day(slot.time_start)));
    write_optional(ws, d_conf, row, "col_disp_allowed_days", slot.allowed_days);
    write_optional(ws, d_conf, row, "col_disp_position", slot.position);
}

// The rows of one target sheet: a slot equal to the one written just before
// it (same show, same start time) gets no row of its own.
void copy_to_sheet(sheet& ws, const config_section& d_conf, const std::string& tv,
                   std::int64_t row_start, const std::vector<spot_position>& positions) {
    std::int64_t row = row_start;
    const spot_position* previous = nullptr;
    for (const spot_position& slot : positions) {
        if (previous && slot.show_name == previous->show_name &&
            slot.time_start == previous->time_start) {
            continue;
        }
        write_programme_row(ws, d_conf, tv, row, slot);
        previous = &slot;
        ++row;
    }
}

}  // namespace

void copy_programme_rows(workbook& wb, const config_section& d_conf, const std::string& tv,
                         sheet& station_sheet, std::int64_t row_start,
                         const std::vector<spot_position>& positions) {
    for (sheet& ws : target_sheets(wb, d_conf, station_sheet)) {
        copy_to_sheet(ws, d_conf, tv, row_start, positions);
    }
}

}  // namespace tvdispo
