#include "cells/ascii_text.h"

#include <algorithm>

namespace tvdispo::detail {

bool equal_ignoring_ascii_case(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char one, char other) { return ascii_lower(one) == ascii_lower(other); });
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equal_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

std::string_view trim_xml_blanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && is_xml_blank(text[first]))
        ++first;
    std::size_t end = text.size();
    while (end > first && is_xml_blank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

}  // namespace tvdispo::detail
