#include "disposition/day_headers.h"

#include <cmath>

namespace tvdispo {

namespace {

// The day of month that a header cell names, if it names one.
std::optional<std::int64_t> named_day(const value& v) {
    if (v.kind == value_kind::number && v.number >= 1 && v.number <= 31 &&
        std::floor(v.number) == v.number)
        return static_cast<std::int64_t>(v.number);
    if (v.kind == value_kind::date && !v.date.time_only)
        return v.date.day;
    return std::nullopt;
}

}  // namespace

std::optional<attention_item> form_day_header_attention(const sheet& ws, std::int64_t row_start,
                                                        std::int64_t first_column,
                                                        std::int64_t last_day,
                                                        const std::string& form,
                                                        const std::string& column_key) {
    std::int64_t header_row = row_start - 1;
    if (header_row < 1 || header_row > last_row_of_format)
        return std::nullopt;
    std::optional<cell> first;
    std::int64_t first_named = 0, first_meant = 0;
    std::size_t count = 0;
    for (std::int64_t day = 1; day <= last_day; ++day) {
        std::int64_t column = first_column + day - 1;
        if (column < 1 || column > last_column_of_format)
            continue;
        cell header = cell_at(ws, header_row, column);
        std::optional<std::int64_t> named = named_day(cell_value(header));
        if (!named || *named == day)
            continue;
        if (!first) {
            first = header;
            first_named = *named;
            first_meant = day;
        }
        ++count;
    }
    if (!first)
        return std::nullopt;
    return attention_item{"The day columns do not match their headers: " + cell_coordinate(*first) +
                              " names day " + std::to_string(first_named) +
                              " where the run writes day " + std::to_string(first_meant) +
                              (count > 1 ? " (" + std::to_string(count) + " columns so)" : ""),
                          form + ", sheet " + sheet_title(ws) + ", cell " + cell_coordinate(*first),
                          "check " + column_key + ": spots land " +
                              std::to_string(std::llabs(first_named - first_meant)) + " day(s) " +
                              (first_named > first_meant ? "late" : "early") + " in the form",
                          true};
}

}  // namespace tvdispo
