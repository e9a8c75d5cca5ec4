#pragma once
// Moving the relative references of a formula (internal to the workbook
// layer). The cells of a shared formula store only their anchor's text; when
// the anchor is overwritten, each of them gets its own formula, the anchor's
// text with its relative references moved by the cell's offset from it.

#include <cstdint>
#include <string>
#include <string_view>

namespace tvdispo::detail {

// `formula` (without "=") with every relative row and column reference (A1,
// A1:B2, A:C, 3:5, on any sheet) moved by `rows` and `columns`; $-fixed parts
// stay. A reference moved outside A1:XFD1048576 becomes #REF!. Texts in
// quotes, sheet names, function names, defined names, structured references
// and error values pass unchanged.
std::string formula_shift(std::string_view formula, std::int64_t rows, std::int64_t columns);

}  // namespace tvdispo::detail
