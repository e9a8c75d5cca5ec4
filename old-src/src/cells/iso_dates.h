#pragma once
// Cells of the date type (t="d"), whose value is ISO 8601 text (internal to
// the workbook layer): a date, a date-time, a time of day, or, in files of the
// strict conformance class, a duration such as PT36H0M0.000S.

#include <optional>
#include <string>
#include <string_view>

#include "cells/value.h"

namespace tvdispo::detail {

// The date value of ISO 8601 text: YYYY-MM-DD gives that day at midnight,
// YYYY-MM-DDTHH:MM[:SS[.fff]] a date-time (a zone suffix, Z or +HH:MM, is
// passed over: the wall-clock time stands), HH:MM[:SS[.fff]] a time of day
// alone, and a duration ([-]P[nW][nD][T[nH][nM][nS]]) reads as the serial
// number of that many days would in the workbook's date system. nullopt when
// the text is none of these. Fatal error naming `where` (the file and cell)
// for a duration too long for any date.
std::optional<date_value> iso_date_parse(std::string_view text, bool date1904,
                                         const std::string& where = "");

}  // namespace tvdispo::detail
