#include "cells/cell_coordinates.h"

#include <algorithm>

#include "cells/ascii_text.h"
#include "cells/format_limits.h"

namespace tvdispo::detail {

bool cell_position_in_format(std::int64_t row, std::int64_t column) {
    return row >= 1 && row <= last_row_of_format && column >= 1 && column <= last_column_of_format;
}

// Letters count in base 26 without a zero digit (A = 1, Z = 26, AA = 27).
// More than three letters always lie past XFD, so the sum cannot overflow.
std::optional<std::int64_t> column_from_letters(std::string_view letters) {
    if (letters.empty() || letters.size() > 3)
        return std::nullopt;
    std::int64_t column = 0;
    for (char c : letters) {
        if (!is_ascii_letter(c))
            return std::nullopt;
        column = column * 26 + (ascii_lower(c) - 'a' + 1);
    }
    if (column > last_column_of_format)
        return std::nullopt;
    return column;
}

// At most seven digits can stay within the last row, so longer texts fail
// before any arithmetic could overflow; leading zeros are not a reference.
std::optional<std::int64_t> row_from_digits(std::string_view digits) {
    if (digits.empty() || digits.size() > 7 || digits.front() == '0')
        return std::nullopt;
    std::int64_t row = 0;
    for (char c : digits) {
        if (!is_ascii_digit(c))
            return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (row > last_row_of_format)
        return std::nullopt;
    return row;
}

std::optional<cell_position> parse_cell_reference(std::string_view reference) {
    std::size_t letters_end = 0;
    while (letters_end < reference.size() && is_ascii_letter(reference[letters_end]))
        ++letters_end;
    std::optional<std::int64_t> column = column_from_letters(reference.substr(0, letters_end));
    std::optional<std::int64_t> row = row_from_digits(reference.substr(letters_end));
    if (!column || !row)
        return std::nullopt;
    return cell_position{*row, *column};
}

std::optional<cell_range> parse_cell_range(std::string_view reference) {
    std::size_t colon = reference.find(':');
    std::optional<cell_position> first = parse_cell_reference(reference.substr(0, colon));
    if (!first)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return cell_range{*first, *first};
    std::optional<cell_position> last = parse_cell_reference(reference.substr(colon + 1));
    if (!last)
        return std::nullopt;
    return cell_range{{std::min(first->row, last->row), std::min(first->column, last->column)},
                      {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

// Base 26 without a zero digit: each step takes the last letter off.
std::string letters_of_column(std::int64_t column) {
    std::string letters;
    while (column > 0) {
        --column;
        letters.insert(letters.begin(), static_cast<char>('A' + column % 26));
        column /= 26;
    }
    return letters;
}

std::string cell_reference(std::int64_t row, std::int64_t column) {
    return letters_of_column(column) + std::to_string(row);
}

}  // namespace tvdispo::detail
