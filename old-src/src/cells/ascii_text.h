#pragma once
// ASCII character classes and case (internal to the workbook layer). The
// letters, digits and blanks of references, attribute values and markup are
// ASCII by the file format, whatever the locale, so they are tested as bytes.

#include <string_view>

namespace tvdispo::detail {

// A to Z and a to z.
constexpr bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// 0 to 9.
constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// The white space of XML: space, tab, carriage return and line feed.
constexpr bool is_xml_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// `c` with A to Z in lower case; every other byte unchanged.
constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the texts are equal with ASCII letters compared without case.
bool equal_ignoring_ascii_case(std::string_view left, std::string_view right);

// True when `text` begins with `prefix`, ASCII letters compared without case.
bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix);

// `text` without XML white space at either end; empty when it holds only that.
std::string_view trim_xml_blanks(std::string_view text);

}  // namespace tvdispo::detail
