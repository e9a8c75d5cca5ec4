#include "plan/scan_area.h"

#include <cstdint>
#include <string>

namespace tvdispo {

namespace {

// Ends the run for a bound that would make the scan address a position that
// no sheet has; reading such a position fails anyway, so say it up front.
[[noreturn]] void refuse_bound(const config_section& g_conf, const char* key, std::int64_t number,
                               const std::string& why) {
    throw fatal_error("config.json: " + config_key_name(g_conf, key) + " is " +
                      std::to_string(number) + ", " + why);
}

}  // namespace

// Each bound is checked on its own, so that a number that no sheet can have
// is named even where the area would be empty; an area that is empty with
// sound bounds (row_max 1, col_max not past col_min) reads nothing.
std::optional<cell_area> plan_scan_area(const config_section& g_conf) {
    std::int64_t row_max = config_whole(g_conf, "row_max");
    if (row_max < 1)
        refuse_bound(g_conf, "row_max", row_max, "but rows are counted from 1");
    if (row_max - 1 > last_row_of_format) {
        refuse_bound(g_conf, "row_max", row_max,
                     "but the last row of a sheet is " + std::to_string(last_row_of_format) +
                         " (row_max is exclusive)");
    }
    if (row_max < 2)
        return std::nullopt;
    std::int64_t col_min = config_whole(g_conf, "col_min");
    std::int64_t col_max = config_whole(g_conf, "col_max");
    if (col_min < 1)
        refuse_bound(g_conf, "col_min", col_min, "but columns are counted from 1");
    if (col_max < 1)
        refuse_bound(g_conf, "col_max", col_max, "but columns are counted from 1");
    if (col_min > last_column_of_format) {
        refuse_bound(g_conf, "col_min", col_min,
                     "but the last column of a sheet is " + std::to_string(last_column_of_format));
    }
    if (col_max - 1 > last_column_of_format) {
        refuse_bound(g_conf, "col_max", col_max,
                     "but the last column of a sheet is " + std::to_string(last_column_of_format) +
                         " (col_max is exclusive)");
    }
    if (col_max <= col_min)
        return std::nullopt;
    return cell_area{1, row_max - 1, col_min, col_max - 1};
}

}  // namespace tvdispo
