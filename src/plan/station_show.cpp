#include "plan/station_show.h"

#include <algorithm>

#include "cells/cell_conversions.h"
#include "cells/value_description.h"
#include "config/config_cell.h"
#include "log/run_log.h"

namespace tvdispo {

namespace {

// The warning carries the failure on one line, as the log has one line per message.
std::string line_breaks_as_blanks(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// Runs `read`; a fatal error on the way becomes the failure. This is the only
// place where the program catches one.
template <typename Read>
auto guarded(Read read) -> guarded_read<decltype(read())> {
    try {
        return {read(), ""};
    } catch (const fatal_error& failure) {
        return {std::nullopt, line_breaks_as_blanks(failure.what())};
    }
}

// The station key of a station cell. Only a text names a station: a number, a
// date or an empty cell means the row is not a station's slot.
std::string station_key(const cell& station) {
    value name = cell_value(station);
    if (name.kind != value_kind::text) {
        throw fatal_error("the station cell " + cell_coordinate(station) + " holds " +
                          value_description(name) + ", not a station name");
    }
    return name_key(name);
}

}  // namespace

guarded_read<station_show_columns> station_show_columns_of(const config_section& p_conf) {
    return guarded([&p_conf] {
        station_show_columns columns;
        if (config_has(p_conf, "col_show"))
            columns.col_show = config_column(p_conf, "col_show");
        columns.col_tv = config_column(p_conf, "col_tv");
        return columns;
    });
}

// An empty show cell gives "none".
guarded_read<station_show> read_station_show(const sheet& ws, std::int64_t row,
                                             const guarded_read<station_show_columns>& columns) {
    if (!columns.read)
        return {std::nullopt, columns.failure};
    const station_show_columns& found = *columns.read;
    return guarded([&] {
        std::string show_name;
        if (found.col_show != 0)
            show_name = name_key(cell_value(cell_at(ws, row, found.col_show)));
        return station_show{station_key(cell_at(ws, row, found.col_tv)), std::move(show_name)};
    });
}

void warn_misleading_label(const cell& label, const value& lab, const std::string& title,
                           const std::string& failure) {
    log_warning("Probably missleading spot value " + cell_text(lab) + " at row " +
                std::to_string(label.row()) + " column " + std::to_string(label.column()) +
                " in sheet " + title + " stacktrace: " + failure);
}

}  // namespace tvdispo
