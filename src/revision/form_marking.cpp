#include "revision/form_marking.h"

#include <algorithm>
#include <vector>

#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// Fills the booking's cell, when the form has its sheet and, for a cell
// that must be empty now, it is.
void mark_cell(workbook& form, const std::vector<std::string>& names, const form_booking& booking,
               bool only_when_empty, const std::string& argb) {
    if (std::find(names.begin(), names.end(), booking.sheet) == names.end())
        return;
    cell at = cell_at(sheet_by_name(form, booking.sheet), booking.row, booking.column);
    if (only_when_empty && !is_empty(cell_value(at)))
        return;
    set_cell_fill(at, argb);
}

}  // namespace

std::optional<std::string> highlight_colour(const config_section& d_conf) {
    if (!config_has(d_conf, "highlight_changes"))
        return std::nullopt;
    std::string key = config_key_name(d_conf, "highlight_changes");
    std::string colour = config_text(d_conf, "highlight_changes");
    if (!is_argb(colour)) {
        throw fatal_error("config.json: " + key +
                          " must be a colour of eight hex digits, alpha first, such as "
                          "\"FFFFFF00\" for yellow, not \"" +
                          colour + "\".");
    }
    return colour;
}

void mark_changes(workbook& form, const profile_changes& changes, const std::string& argb) {
    if (!changes.compared)
        return;
    std::vector<std::string> names = sheet_names(form);
    for (const station_changes& station : changes.stations) {
        for (const form_change& change : station.changes) {
            if (change.kind == change_kind::added || change.kind == change_kind::moved)
                mark_cell(form, names, change.after, false, argb);
            else if (change.kind == change_kind::cancelled)
                mark_cell(form, names, change.before, true, argb);
        }
    }
}

}  // namespace tvdispo
