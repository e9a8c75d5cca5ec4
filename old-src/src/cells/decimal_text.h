#pragma once
// Numbers written as decimal text in the parts of a workbook (internal to the
// workbook layer): attribute values such as s="12" and cell values such as
// <v>1.5E-3</v>.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvdispo::detail {

// A whole number of decimal digits (blanks around it allowed); nullopt when
// the text is anything else or passes `limit`.
std::optional<std::int64_t> decimal_whole(std::string_view text, std::int64_t limit);

// A finite real number in the decimal forms of XML Schema (blanks around it
// and a leading + allowed); nullopt otherwise (NaN and INF included).
std::optional<double> decimal_real(std::string_view text);

// The shortest decimal text that reads back as the same double ("5", "0.1",
// "1e+16"): the form a cell value is written in.
std::string decimal_text(double number);

}  // namespace tvdispo::detail
