#pragma once
// Shared formulas (internal to the workbook layer): a group of cells whose
// formula is stored once, in the group's anchor cell (<f t="shared" ref=...
// si=...>text</f>), the others holding only <f t="shared" si=.../>.

#include <cstdint>

#include <pugixml.hpp>

#include "cells/sheet_xml.h"

namespace tvdispo::detail {

// Before the anchor at (row, column) loses its formula `formula` (its <f>
// element), gives every other cell of its group its own formula: the
// anchor's text moved by the cell's offset from the anchor. Does nothing when
// `formula` is not the anchor of a shared group.
void shared_formula_release(sheet_xml& sheet, const pugi::xml_node& formula, std::int64_t row,
                            std::int64_t column);

}  // namespace tvdispo::detail
