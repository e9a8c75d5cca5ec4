#pragma once
// The limits of the workbook format, which the layer's own files and every
// reader of workbook.h (which includes this header) count with.

#include <cstddef>
#include <cstdint>

namespace tvdispo {

// The last row and column a sheet can hold (XFD1048576).
inline constexpr std::int64_t last_row_of_format = 1'048'576;
inline constexpr std::int64_t last_column_of_format = 16'384;
// The most characters (UTF-16 code units) that one cell's text can hold.
inline constexpr std::size_t longest_cell_text = 32'767;
// A workbook file larger than this is refused before it is read.
inline constexpr std::uint64_t largest_workbook_file = std::uint64_t{2} << 30;

}  // namespace tvdispo
