#include "config/config_cell.h"

#include <string>

#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// Checks that `number`, the value of `key`, lies in 1 .. last, naming the key
// and its value otherwise.
std::int64_t checked_within(const config_section& section, std::string_view key,
                            std::int64_t number, std::int64_t last, const char* what) {
    if (number < 1 || number > last) {
        throw fatal_error("config.json: " + config_key_name(section, key) + " is " +
                          std::to_string(number) + ", but a " + what +
                          " of a sheet is counted from 1 to " + std::to_string(last));
    }
    return number;
}

// A row key's value against the rows a sheet has.
std::int64_t checked_row(const config_section& section, std::string_view key, std::int64_t number) {
    return checked_within(section, key, number, last_row_of_format, "row");
}

// A column key's value against the columns a sheet has.
std::int64_t checked_column(const config_section& section, std::string_view key,
                            std::int64_t number) {
    return checked_within(section, key, number, last_column_of_format, "column");
}

}  // namespace

std::int64_t config_row(const config_section& section, std::string_view key) {
    return checked_row(section, key, config_whole(section, key));
}

std::int64_t config_column(const config_section& section, std::string_view key) {
    return checked_column(section, key, config_whole(section, key));
}

std::optional<std::int64_t> config_column_if_present(const config_section& section,
                                                     std::string_view key) {
    if (!config_has(section, key))
        return std::nullopt;
    return config_column(section, key);
}

cell config_cell(const sheet& ws, const config_section& section, std::string_view row_key,
                 std::string_view column_key) {
    std::int64_t row = config_row(section, row_key);
    return cell_at(ws, row, config_column(section, column_key));
}

std::optional<cell> config_cell_in_row(const sheet& ws, const config_section& section,
                                       std::int64_t row, std::string_view column_key) {
    std::optional<std::int64_t> column = config_column_if_present(section, column_key);
    if (!column)
        return std::nullopt;
    return cell_at(ws, row, *column);
}

std::optional<cell> config_cell_if_pair(const sheet& ws, const config_section& section,
                                        std::string_view row_key, std::string_view column_key) {
    std::optional<std::pair<std::int64_t, std::int64_t>> pair =
        config_pair(section, row_key, column_key);
    if (!pair)
        return std::nullopt;
    std::int64_t row = checked_row(section, row_key, pair->first);
    return cell_at(ws, row, checked_column(section, column_key, pair->second));
}

}  // namespace tvdispo
