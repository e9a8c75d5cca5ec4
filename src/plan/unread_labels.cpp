#include "plan/unread_labels.h"

#include <optional>

#include "plan/column_dates.h"
#include "plan/spot_grid.h"

namespace tvdispo {

namespace {

// The bounds as config.json gives them; col_max and row_max are exclusive.
struct scan_bounds {
    std::int64_t row_max;
    std::int64_t col_min;
    std::int64_t col_max;
};

// Where a cell stands against the scan area; nullopt inside it.
std::optional<unread_place> place_outside(const scan_bounds& bounds, std::int64_t row,
                                          std::int64_t column) {
    if (row >= bounds.row_max)
        return unread_place::below_area;
    if (column < bounds.col_min)
        return unread_place::left_of_area;
    if (column >= bounds.col_max)
        return unread_place::right_of_area;
    return std::nullopt;
}

}  // namespace

// One pass over the cells the sheet stores, top-down: dates are noted as the
// reading notes them, only everywhere, so that a label right of the area
// finds the date header above it there too.
std::vector<unread_label_cells> plan_unread_labels(const sheet& ws, const config_section& g_conf,
                                                   bool mapped) {
    std::vector<value> labels = config_value_list(g_conf, "spot_labels");
    scan_bounds bounds{config_whole(g_conf, "row_max"), config_whole(g_conf, "col_min"),
                       config_whole(g_conf, "col_max")};
    std::int64_t last_row = last_stored_row(ws);
    std::vector<unread_label_cells> found(4);
    for (std::size_t index = 0; index < found.size(); ++index)
        found[index].place = static_cast<unread_place>(index);
    if (last_row < 1)
        return {};
    column_dates dates;
    for (const cell& at : stored_cells(ws, {1, last_row, 1, last_column_of_format})) {
        value v = cell_value(at);
        if (is_empty(v))
            continue;
        if (!spot_label_in(labels, v)) {
            column_dates_note(dates, at.row(), at.column(), v);
            continue;
        }
        auto date = dates.latest.find(at.column());
        if (date == dates.latest.end())
            continue;
        std::optional<unread_place> place = unread_place::sheet_without_profile;
        if (mapped) {
            place = place_outside(bounds, at.row(), at.column());
            if (!place)
                continue;
        }
        unread_label_cells& cells = found[static_cast<std::size_t>(*place)];
        if (cells.count++ == 0) {
            cells.first_row = at.row();
            cells.first_column = at.column();
        }
        cells.dates.push_back(date->second.date);
    }
    std::erase_if(found, [](const unread_label_cells& cells) { return cells.count == 0; });
    return found;
}

}  // namespace tvdispo
