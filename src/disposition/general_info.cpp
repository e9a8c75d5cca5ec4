#include "disposition/general_info.h"

#include <string>
#include <string_view>

#include "config/config_cell.h"

namespace tvdispo {

namespace {

using overwrites = std::vector<general_info_overwrite>;

// Writes `v` into `target`; a value of another kind or text there before is
// noted as written over.
void write_noting(cell& target, const value& v, overwrites& noted, const std::string& what,
                  std::string_view row_key, std::string_view column_key) {
    value before = cell_value(target);
    if (!is_empty(before) && !(before == v)) {
        noted.push_back({what, std::string(row_key), std::string(column_key),
                         sheet_title(target.on()), target.row(), target.column(),
                         cell_text(before)});
    }
    set_cell_value(target, v);
}

// Writes `v` into the cell named by the pair of keys, when both are present.
void write_header_item(sheet& ws, const config_section& d_conf, std::string_view row_key,
                       std::string_view column_key, const value& v, const std::string& what,
                       overwrites& noted) {
    if (std::optional<cell> target = config_cell_if_pair(ws, d_conf, row_key, column_key))
        write_noting(*target, v, noted, what, row_key, column_key);
}

// Writes `v` into `row` at the column named by `column_key`, when present.
void write_spot_field(sheet& ws, const config_section& d_conf, std::int64_t row,
                      std::string_view column_key, const value& v, overwrites& noted) {
    if (std::optional<cell> target = config_cell_in_row(ws, d_conf, row, column_key))
        write_noting(*target, v, noted, "spot table", "row_disp_spot_start", column_key);
}

// One row per campaign spot from row_disp_spot_start down, whatever the
// blank holds there.
void write_spot_table(sheet& ws, const config_section& d_conf,
                      const std::vector<spot_info>& spots_info, overwrites& noted) {
    if (!config_has(d_conf, "row_disp_spot_start"))
        return;
    // Without a column there is nothing to write (and no row to count).
    if (!config_has(d_conf, "col_disp_spot_lab") && !config_has(d_conf, "col_disp_spot_name") &&
        !config_has(d_conf, "col_disp_spot_duration"))
        return;
    std::int64_t row = config_row(d_conf, "row_disp_spot_start");
    for (const spot_info& spot : spots_info) {
        write_spot_field(ws, d_conf, row, "col_disp_spot_lab", spot.lab, noted);
        write_spot_field(ws, d_conf, row, "col_disp_spot_name", spot.name, noted);
        write_spot_field(ws, d_conf, row, "col_disp_spot_duration", spot.duration, noted);
        ++row;
    }
}

}  // namespace

std::vector<general_info_overwrite> fill_general_info(sheet& ws, const config_section& d_conf,
                                                      const cover_page_info& cover) {
    overwrites noted;
    write_header_item(ws, d_conf, "row_disp_client", "col_disp_client", cover.client, "client name",
                      noted);
    write_header_item(ws, d_conf, "row_disp_brand", "col_disp_brand", cover.brand, "brand name",
                      noted);
    write_header_item(ws, d_conf, "row_disp_campaign", "col_disp_campaign", cover.campaign,
                      "campaign name", noted);
    write_header_item(ws, d_conf, "row_disp_start_date", "col_disp_start_date",
                      make_calendar_date(cover.start_date), "start date", noted);
    write_header_item(ws, d_conf, "row_disp_end_date", "col_disp_end_date",
                      make_calendar_date(cover.end_date), "end date", noted);
    write_spot_table(ws, d_conf, cover.spots_info, noted);
    return noted;
}

}  // namespace tvdispo
