#include "plan/config_cell.h"

#include <string>

namespace tvdispo {

namespace {

// Looks `key` up and checks it lies in 1 .. last, naming the key and its value.
std::int64_t config_number_within(const config_section& section, std::string_view key,
                                  std::int64_t last, const char* what) {
    std::int64_t number = config_whole(section, key);
    if (number < 1 || number > last) {
        throw fatal_error("config.json: " + config_key_name(section, key) + " is " +
                          std::to_string(number) + ", but a " + what +
                          " of a sheet is counted from 1 to " + std::to_string(last));
    }
    return number;
}

}  // namespace

std::int64_t config_row(const config_section& section, std::string_view key) {
    return config_number_within(section, key, last_row_of_format, "row");
}

std::int64_t config_column(const config_section& section, std::string_view key) {
    return config_number_within(section, key, last_column_of_format, "column");
}

cell config_cell(const sheet& ws, const config_section& section, std::string_view row_key,
                 std::string_view column_key) {
    std::int64_t row = config_row(section, row_key);
    return cell_at(ws, row, config_column(section, column_key));
}

}  // namespace tvdispo
