#include "cells/decimal_text.h"

#include <charconv>
#include <cmath>

#include "cells/ascii_text.h"

namespace tvdispo::detail {

// Digits are checked one by one against the limit, so no text can overflow.
std::optional<std::int64_t> decimal_whole(std::string_view text, std::int64_t limit) {
    text = trim_xml_blanks(text);
    if (text.empty())
        return std::nullopt;
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        if (number > limit)
            return std::nullopt;
    }
    return number;
}

// from_chars takes neither a leading + nor blanks, and reads "nan" and "inf",
// which XML Schema writes otherwise and no cell should hold.
std::optional<double> decimal_real(std::string_view text) {
    text = trim_xml_blanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::string decimal_text(double number) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    (void)error;  // 64 characters hold any double
    return std::string(buffer, end);
}

}  // namespace tvdispo::detail
