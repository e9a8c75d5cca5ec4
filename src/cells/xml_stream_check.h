#pragma once
// A well-formedness check of an XML part that holds no tree (internal to
// the workbook layer): for a large part that was just written, such as a
// report's sheet of many rows, whose tree would cost many times its size.
// It checks what a write that failed or was cut short spoils: every tag
// whole, every element closed in order, attribute values quoted, references
// spelled as such, nothing outside the root element but blanks and markup.

#include <functional>
#include <string>
#include <string_view>

namespace tvdispo::detail {

// Checks `xml` (UTF-8), calling `on_start` with the name and the attribute
// text of each start tag in document order. Fatal error naming `where` with
// the offset of the fault and what it is, as for a part that does not parse.
void xml_stream_check(
    std::string_view xml, const std::string& where,
    const std::function<void(std::string_view name, std::string_view attributes)>& on_start);

// The value of the attribute `name` in the attribute text of a start tag,
// as stored (references not expanded); empty when it has none.
std::string_view xml_stream_attribute(std::string_view attributes, std::string_view name);

}  // namespace tvdispo::detail
