#include "plan/cover_page.h"

#include <string>

#include "cells/value_description.h"
#include "config/config_cell.h"

namespace tvdispo {

namespace {

// The value of the cell that the row and column keys name, unchanged.
value read_configured_value(const sheet& ws, const config_section& g_conf, std::string_view row_key,
                            std::string_view column_key) {
    return cell_value(config_cell(ws, g_conf, row_key, column_key));
}

// The sheet and the cell that the row and column keys name, as a message shows them.
std::string configured_cell_place(const sheet& ws, const config_section& g_conf,
                                  std::string_view row_key, std::string_view column_key) {
    return "sheet " + sheet_title(ws) + ", cell " +
           cell_coordinate(config_cell(ws, g_conf, row_key, column_key));
}

// The calendar date of a campaign date cell. Anything but a date-time (a date
// typed as text, a number, a time of day alone, nothing) cannot give the
// campaign month, so it ends the run naming the cell and what it held.
calendar_date read_campaign_date(const sheet& ws, const config_section& g_conf,
                                 std::string_view row_key, std::string_view column_key,
                                 const std::string& what) {
    cell date_cell = config_cell(ws, g_conf, row_key, column_key);
    value date = cell_value(date_cell);
    if (date.kind != value_kind::date || date.date.time_only) {
        throw fatal_error("Cover page sheet " + sheet_title(ws) + ", cell " +
                          cell_coordinate(date_cell) + " (" + config_key_name(g_conf, row_key) +
                          ", " + config_key_name(g_conf, column_key) + "): the " + what +
                          " must be a date value, but the cell holds " + value_description(date));
    }
    return calendar_date_of(date.date, what);
}

// The label of the spot row `index` (from 0): spot_labels gives labels by place,
// so a spot row beyond the list has none and the run cannot go on.
const value& label_of_spot_row(const std::vector<value>& labels, std::size_t index, const sheet& ws,
                               const cell& name_cell, const value& name,
                               const config_section& g_conf) {
    if (index < labels.size())
        return labels[index];
    throw fatal_error("Cover page sheet " + sheet_title(ws) + ", cell " +
                      cell_coordinate(name_cell) + " holds the spot name " + cell_text(name) +
                      ", spot row " + std::to_string(index + 1) + " of the spot list, but " +
                      config_key_name(g_conf, "spot_labels") + " has only " +
                      std::to_string(labels.size()) + " labels, one for each spot row");
}

// The spot list: from spots_info_row_start down to the first empty name cell.
std::vector<spot_info> read_spots_info(const sheet& ws, const config_section& g_conf) {
    std::int64_t row_start = config_row(g_conf, "spots_info_row_start");
    std::int64_t name_column = config_column(g_conf, "spots_info_name_col");
    std::vector<value> labels = config_value_list(g_conf, "spot_labels");
    std::vector<spot_info> spots_info;
    for (std::int64_t row = row_start;; ++row) {
        cell name_cell = cell_at(ws, row, name_column);
        value name = cell_value(name_cell);
        if (is_empty(name))
            break;
        std::size_t index = spots_info.size();
        const value& lab = label_of_spot_row(labels, index, ws, name_cell, name, g_conf);
        std::int64_t duration_column = config_column(g_conf, "spots_info_duration_col");
        spots_info.push_back({lab, name, cell_value(cell_at(ws, row, duration_column))});
    }
    return spots_info;
}

}  // namespace

cover_page_info extract_cover_page_info(const sheet& ws, const config_section& g_conf) {
    cover_page_info info;
    info.client = read_configured_value(ws, g_conf, "client_name_row", "client_name_col");
    info.brand = read_configured_value(ws, g_conf, "brand_name_row", "brand_name_col");
    info.client_cell = configured_cell_place(ws, g_conf, "client_name_row", "client_name_col");
    info.brand_cell = configured_cell_place(ws, g_conf, "brand_name_row", "brand_name_col");
    info.campaign = read_configured_value(ws, g_conf, "campaign_name_row", "campaign_name_col");
    info.start_date =
        read_campaign_date(ws, g_conf, "start_date_row", "start_date_col", "campaign start date");
    info.end_date =
        read_campaign_date(ws, g_conf, "end_date_row", "end_date_col", "campaign end date");
    info.spots_info = read_spots_info(ws, g_conf);
    return info;
}

}  // namespace tvdispo
