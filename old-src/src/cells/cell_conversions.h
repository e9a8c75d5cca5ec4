#pragma once
// Conversions of cell values into the keys and day lists that matching uses.

#include <string>

#include "cells/value.h"

namespace tvdispo {

// The cell_text, trimmed of Unicode white space and lower-cased: an empty cell
// gives "none", the number 24 gives "24".
std::string name_key(const value& v);

// A date-time's day of month (a date on the 6th gives "6"); the cell_text of
// any other value ("1,2,3", "6", "None" for an empty cell).
std::string allowed_days_text(const value& v);

}  // namespace tvdispo
