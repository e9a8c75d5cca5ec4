#pragma once
// A1 references of cells (internal to the workbook layer): reading them from
// the file and writing them back. The public column_letters and
// cell_coordinate (workbook.h) are built on the same rules.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvdispo::detail {

struct cell_position {
    std::int64_t row = 0;
    std::int64_t column = 0;
};

// True when row and column lie inside A1:XFD1048576.
bool cell_position_in_format(std::int64_t row, std::int64_t column);

// The column number of letters such as "AB" (either case); nullopt when the
// text is not letters or names a column past XFD.
std::optional<std::int64_t> column_from_letters(std::string_view letters);

// The row number of decimal digits; nullopt when not digits or outside
// 1..1048576.
std::optional<std::int64_t> row_from_digits(std::string_view digits);

// The position of an A1 reference ("AB17"); nullopt when the text is not a
// reference or lies outside A1:XFD1048576.
std::optional<cell_position> parse_cell_reference(std::string_view reference);

// An inclusive range of positions, as in a ref attribute ("A1:C3", or "B2").
struct cell_range {
    cell_position first;
    cell_position last;
};

// The range of a ref attribute; nullopt when unreadable.
std::optional<cell_range> parse_cell_range(std::string_view reference);

// The column letters of a column number (1 -> A, 28 -> AB); the public
// column_letters (workbook.h).
std::string letters_of_column(std::int64_t column);

// The A1 reference of a position (no bounds check beyond the arguments' own).
std::string cell_reference(std::int64_t row, std::int64_t column);

}  // namespace tvdispo::detail
