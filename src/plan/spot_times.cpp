#include "plan/spot_times.h"

#include <string_view>

#include "cells/unicode_text.h"
#include "cells/value_description.h"
#include "config/config_cell.h"

namespace tvdispo {

namespace {

// Reads one time text of `time_cell`; a text that is no time names the cell.
time_of_day time_from_text(std::string_view text, const time_reading& reading,
                           const cell& time_cell) {
    std::string where =
        "the plan's sheet " + sheet_title(time_cell.on()) + ", cell " + cell_coordinate(time_cell);
    return fixed_time_from_string(text, reading.time_format, nullptr, where);
}

// An interval text: start and end joined by a hyphen-minus; what follows the
// end time after a blank (a unit word) and any third piece are ignored.
spot_times read_interval(const cell& time_cell, const value& time_int,
                         const time_reading& reading) {
    if (time_int.kind != value_kind::text) {
        throw fatal_error("There is a problem with time intervals in the plan file in sheet " +
                          sheet_title(time_cell.on()) + ", cell " + cell_coordinate(time_cell) +
                          ": it holds " + value_description(time_int) +
                          ", but a text such as 20:00-21:30 is expected");
    }
    std::string_view text = time_int.text;
    std::size_t first_hyphen = text.find('-');
    if (first_hyphen == std::string_view::npos) {
        throw fatal_error("There is a problem with time intervals in the plan file in row " +
                          std::to_string(time_cell.row()) + " and column " +
                          std::to_string(reading.col_time_int) + ".");
    }
    std::string_view second = text.substr(first_hyphen + 1);
    second = second.substr(0, second.find('-'));
    std::string end_part = trim_unicode(second);
    end_part = trim_unicode(std::string_view(end_part).substr(0, end_part.find(' ')));
    time_of_day time_start =
        time_from_text(trim_unicode(text.substr(0, first_hyphen)), reading, time_cell);
    return {time_start, time_from_text(end_part, reading, time_cell)};
}

}  // namespace

time_reading time_reading_of(const config_section& p_conf) {
    time_reading reading;
    reading.no_time = config_equals_true(p_conf, "no_time");
    if (reading.no_time)
        return reading;
    reading.col_time_int = config_column(p_conf, "col_time_int");
    reading.only_start_time = config_equals_true(p_conf, "only_start_time");
    reading.time_format = config_text(p_conf, "time_format");
    return reading;
}

spot_times read_spot_times(const sheet& ws, std::int64_t row, const time_reading& reading) {
    if (reading.no_time)
        return {time_untimed(), time_untimed()};
    cell time_cell = cell_at(ws, row, reading.col_time_int);
    value time_int = cell_value(time_cell);
    if (!reading.only_start_time)
        return read_interval(time_cell, time_int, reading);
    time_of_day time_start = time_from_text(trim_unicode(cell_text(time_int)), reading, time_cell);
    return {time_start, time_start};
}

}  // namespace tvdispo
