#include "plan/station_show.h"

#include <algorithm>

#include "cells/cell_conversions.h"
#include "plan/config_cell.h"
#include "plan/value_description.h"
#include "run/run_log.h"

namespace tvdispo {

namespace {

// The show key of the label's row; an empty show cell gives "none".
std::string read_show_name(const cell& label, const config_section& p_conf) {
    if (!config_has(p_conf, "col_show"))
        return "";
    std::int64_t column = config_column(p_conf, "col_show");
    return name_key(cell_value(cell_at(label.on(), label.row(), column)));
}

// The station key of the label's row. Only a text names a station: a number,
// a date or an empty cell means the row is not a station's slot.
std::string read_station_key(const cell& label, const config_section& p_conf) {
    cell station = cell_at(label.on(), label.row(), config_column(p_conf, "col_tv"));
    value name = cell_value(station);
    if (name.kind != value_kind::text) {
        throw fatal_error("the station cell " + cell_coordinate(station) + " (" +
                          config_key_name(p_conf, "col_tv") + ") holds " + value_description(name) +
                          ", not a station name");
    }
    return name_key(name);
}

// The warning carries the failure on one line, as the log has one line per message.
std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

std::optional<station_show> read_station_show(const cell& label, const value& lab,
                                              const std::string& title,
                                              const config_section& p_conf) {
    try {
        std::string show_name = read_show_name(label, p_conf);
        return station_show{read_station_key(label, p_conf), std::move(show_name)};
    } catch (const fatal_error& failure) {
        log_warning("Probably missleading spot value " + cell_text(lab) + " at row " +
                    std::to_string(label.row()) + " column " + std::to_string(label.column()) +
                    " in sheet " + title + " stacktrace: " + one_line(failure.what()));
        return std::nullopt;
    }
}

}  // namespace tvdispo
