#include "disposition/general_info.h"

#include <string>
#include <string_view>

#include "config/config_cell.h"

namespace tvdispo {

namespace {

// Writes `v` into the cell named by the pair of keys, when both are present.
void write_header_item(sheet& ws, const config_section& d_conf, std::string_view row_key,
                       std::string_view column_key, const value& v) {
    if (std::optional<cell> target = config_cell_if_pair(ws, d_conf, row_key, column_key))
        set_cell_value(*target, v);
}

// Writes `v` into `row` at the column named by `column_key`, when present.
void write_spot_field(sheet& ws, const config_section& d_conf, std::int64_t row,
                      std::string_view column_key, const value& v) {
    if (std::optional<cell> target = config_cell_in_row(ws, d_conf, row, column_key))
        set_cell_value(*target, v);
}

// One row per campaign spot from row_disp_spot_start down, whatever the
// blank holds there.
void write_spot_table(sheet& ws, const config_section& d_conf,
                      const std::vector<spot_info>& spots_info) {
    if (!config_has(d_conf, "row_disp_spot_start"))
        return;
    // Without a column there is nothing to write (and no row to count).
    if (!config_has(d_conf, "col_disp_spot_lab") && !config_has(d_conf, "col_disp_spot_name") &&
        !config_has(d_conf, "col_disp_spot_duration"))
        return;
    std::int64_t row = config_row(d_conf, "row_disp_spot_start");
    for (const spot_info& spot : spots_info) {
        write_spot_field(ws, d_conf, row, "col_disp_spot_lab", spot.lab);
        write_spot_field(ws, d_conf, row, "col_disp_spot_name", spot.name);
        write_spot_field(ws, d_conf, row, "col_disp_spot_duration", spot.duration);
        ++row;
    }
}

}  // namespace

void fill_general_info(sheet& ws, const config_section& d_conf, const cover_page_info& cover) {
    write_header_item(ws, d_conf, "row_disp_client", "col_disp_client", cover.client);
    write_header_item(ws, d_conf, "row_disp_brand", "col_disp_brand", cover.brand);
    write_header_item(ws, d_conf, "row_disp_campaign", "col_disp_campaign", cover.campaign);
    write_header_item(ws, d_conf, "row_disp_start_date", "col_disp_start_date",
                      make_calendar_date(cover.start_date));
    write_header_item(ws, d_conf, "row_disp_end_date", "col_disp_end_date",
                      make_calendar_date(cover.end_date));
    write_spot_table(ws, d_conf, cover.spots_info);
}

}  // namespace tvdispo
