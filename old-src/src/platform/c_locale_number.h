#pragma once
// Reading a decimal number the same way whatever locale the process runs in.

namespace tvdispo {

// strtod of `text` (NUL-terminated) in the C locale, so that the point is
// always the decimal separator: tiny values become 0 and values too large an
// infinity, as strtod gives them. 0 when `text` does not start with a number.
double c_locale_number(const char* text);

}  // namespace tvdispo
