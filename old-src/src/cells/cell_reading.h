#pragma once
// Decoding a stored <c> element into a value (internal to the workbook layer).
//
// Types: s (shared string), str (text result of a formula), inlineStr, b, e,
// n or none (a number, or a date under a date or time number format), d (ISO
// 8601 text). For cached values a formula cell gives its stored result, the
// empty value when none is stored; for editing it gives the formula (kind
// other), never the empty value.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "cells/shared_strings.h"
#include "cells/styles.h"
#include "cells/value.h"

namespace tvdispo::detail {

// What decoding a cell needs from its workbook, and the names for messages.
struct cell_source {
    const shared_strings& strings;
    const styles& style_table;
    bool date1904 = false;
    bool editing = false;
    const std::string& file;
    const std::string& sheet_name;
};

// "FILE: sheet 'NAME', cell A1", the place that messages about a cell name.
std::string cell_place(const cell_source& source, std::int64_t row, std::int64_t column);

// The value of the <c> element `cell` at (row, column). Fatal error naming
// the cell: a shared-string or style index out of range or unreadable, a
// number, truth value or date that cannot be read, an unknown type.
value cell_read_value(const cell_source& source, const pugi::xml_node& cell, std::int64_t row,
                      std::int64_t column);

// The style index stored with `cell` (0 without one, or with s=""), checked
// against the cell formats. Fatal error naming the cell when out of range.
int cell_read_style(const cell_source& source, const pugi::xml_node& cell, std::int64_t row,
                    std::int64_t column);

// `style` checked against the cell formats, its format returned. Fatal error
// naming the cell when out of range.
const cell_format& cell_style_format(const cell_source& source, int style, std::int64_t row,
                                     std::int64_t column);

}  // namespace tvdispo::detail
