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

// What the label cells of one row share. A row holds many labels (one per
// planned day), and its station, show, time and optional cells give the same
// values, or the same failure, for each of them: they are read once per row.
struct row_reading {
    std::int64_t row = 0;
    guarded_read<station_show> station;
    spot_times times;
    value allowed_days;
    value position;
};

// What one scan of one sheet has gathered. Configuration values are looked up
// when the scan first needs them and kept, as they cannot change in a run.
struct sheet_scan {
    const sheet& ws;
    const config_section& g_conf;
    const config_section& p_conf;
    std::string title;
    std::optional<std::vector<value>> spot_labels;
    std::optional<guarded_read<station_show_columns>> station_columns;
    std::optional<time_reading> times;
    std::optional<extra_columns> extras;
    std::optional<row_reading> current_row;
    column_dates dates;
    station_positions positions;
};

// True when `v` equals an entry of spot_labels (same kind, same value; texts
// exactly, case and blanks included).
bool is_spot_label(sheet_scan& scan, const value& v) {
    if (!scan.spot_labels)
        scan.spot_labels = config_value_list(scan.g_conf, "spot_labels");
    return spot_label_in(*scan.spot_labels, v);
}

// Reads the row of a label cell in the order of the steps: station and show
// (guarded), times, allowed days, position. The time cell and the optional
// cells are not read for a row whose station or show cannot be read.
row_reading read_label_row(sheet_scan& scan, std::int64_t row) {
    if (!scan.station_columns)
        scan.station_columns = station_show_columns_of(scan.p_conf);
    row_reading reading{row, read_station_show(scan.ws, row, *scan.station_columns), {}, {}, {}};
    if (!reading.station.read)
        return reading;
    if (!scan.times)
        scan.times = time_reading_of(scan.p_conf);
    reading.times = read_spot_times(scan.ws, row, *scan.times);
    if (!scan.extras)
        scan.extras = extra_columns_of(scan.p_conf);
    reading.allowed_days = read_allowed_days(scan.ws, row, *scan.extras);
    reading.position = read_position(scan.ws, row, *scan.extras);
    return reading;
}

// Turns a label cell into a spot_position of its station, unless its row's
// station or show cannot be read (warned about and skipped).
void take_label_cell(sheet_scan& scan, const cell& label, value lab) {
    if (!scan.current_row || scan.current_row->row != label.row()) {
        scan.current_row = read_label_row(scan, label.row());
    }
    const row_reading& reading = *scan.current_row;
    if (!reading.station.read) {
        warn_misleading_label(label, lab, scan.title, reading.station.failure);
        return;
    }
    const station_show& station = *reading.station.read;
    spot_position spot{column_date_above(scan.dates, label),
                       reading.times.time_start,
                       reading.times.time_end,
                       std::move(lab),
                       station.show_name,
                       reading.allowed_days,
                       reading.position,
                       scan.title,
                       label.row(),
                       label.column()};
    spot.date_row = column_date_row_above(scan.dates, label);
    scan.positions[station.tv].push_back(std::move(spot));
}

}  // namespace

bool spot_label_in(const std::vector<value>& labels, const value& v) {
    return std::find(labels.begin(), labels.end(), v) != labels.end();
}

// Visits only the cells that the sheet stores inside the scan area, in scan
// order: every other position reads empty and would be skipped anyway, and a
// plan grid is mostly empty. The dates are noted on the way down, so each
// label finds its column's date without walking up.
station_positions extract_target_positions(const sheet& ws, const config_section& g_conf,
                                           const config_section& p_conf, std::size_t first_index) {
    std::optional<cell_area> area = plan_scan_area(g_conf);
    if (!area)
        return {};
    area->row_last = std::min(area->row_last, last_stored_row(ws));
    if (area->row_last < 1)
        return {};
    sheet_scan scan{ws, g_conf, p_conf, sheet_title(ws), {}, {}, {}, {}, {}, {}, {}};
    for (const cell& position : stored_cells(ws, *area)) {
        value v = cell_value(position);
        if (is_empty(v))
            continue;
        if (is_spot_label(scan, v)) {
            take_label_cell(scan, position, std::move(v));
        } else {
            column_dates_note(scan.dates, position.row(), position.column(), v);
        }
    }
    number_walk_spots(scan.positions, first_index);
    return std::move(scan.positions);
}

void number_walk_spots(station_positions& found, std::size_t first_index) {
    std::size_t next = first_index;
    for (auto& [tv, positions] : found) {
        for (spot_position& spot : positions)
            spot.walk_index = next++;
    }
}

}  // namespace tvdispo
