#include "plan/spot_grid.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "plan/column_dates.h"
#include "plan/scan_area.h"
#include "plan/spot_row_extras.h"
#include "plan/spot_times.h"
#include "plan/station_show.h"

namespace tvdispo {

namespace {

// What one scan of one sheet has gathered. Configuration values are looked up
// when the scan first needs them and kept, as they cannot change in a run.
struct sheet_scan {
    const sheet& ws;
    const config_section& g_conf;
    const config_section& p_conf;
    std::string title;
    std::optional<std::vector<value>> spot_labels;
    std::optional<time_reading> times;
    std::optional<extra_columns> extras;
    column_dates dates;
    station_positions positions;
};

// True when `v` equals an entry of spot_labels (same kind, same value; texts
// exactly, case and blanks included).
bool is_spot_label(sheet_scan& scan, const value& v) {
    if (!scan.spot_labels)
        scan.spot_labels = config_value_list(scan.g_conf, "spot_labels");
    for (const value& label : *scan.spot_labels) {
        if (label == v)
            return true;
    }
    return false;
}

// Turns a label cell into a spot_position of its station, unless its station
// or show cannot be read (warned about and skipped).
void take_label_cell(sheet_scan& scan, const cell& label, const value& lab) {
    std::optional<station_show> station = read_station_show(label, lab, scan.title, scan.p_conf);
    if (!station)
        return;
    if (!scan.times)
        scan.times = time_reading_of(scan.p_conf);
    spot_times times = read_spot_times(scan.ws, label.row(), *scan.times);
    if (!scan.extras)
        scan.extras = extra_columns_of(scan.p_conf);
    spot_position spot{value{},
                       times.time_start,
                       times.time_end,
                       lab,
                       std::move(station->show_name),
                       read_allowed_days(scan.ws, label.row(), *scan.extras),
                       read_position(scan.ws, label.row(), *scan.extras)};
    spot.date = column_date_above(scan.dates, label);
    scan.positions[station->tv].push_back(std::move(spot));
}

}  // namespace

// Visits only the cells that the sheet stores inside the scan area, in scan
// order: every other position reads empty and would be skipped anyway, and a
// plan grid is mostly empty. The dates are noted on the way down, so each
// label finds its column's date without walking up.
station_positions extract_target_positions(const sheet& ws, const config_section& g_conf,
                                           const config_section& p_conf) {
    std::optional<cell_area> area = plan_scan_area(g_conf);
    if (!area)
        return {};
    area->row_last = std::min(area->row_last, last_stored_row(ws));
    if (area->row_last < 1)
        return {};
    sheet_scan scan{ws, g_conf, p_conf, sheet_title(ws), {}, {}, {}, {}, {}};
    for (const cell& position : stored_cells(ws, *area)) {
        value v = cell_value(position);
        if (is_empty(v))
            continue;
        if (is_spot_label(scan, v)) {
            take_label_cell(scan, position, v);
        } else {
            column_dates_note(scan.dates, position.row(), position.column(), v);
        }
    }
    return std::move(scan.positions);
}

}  // namespace tvdispo
