#pragma once
// The shared-string table of a workbook (internal to the workbook layer).
//
// Texts are read as their plain characters: rich text runs joined, phonetic
// runs (rPh) left out, the _xHHHH_ escapes of the format decoded (_x005F_
// escapes the underscore). White space is kept as the XML holds it. Counts
// that the part declares are neither trusted nor used to allocate. New texts
// are appended; saving keeps every existing element as it was and sets the
// count and uniqueCount attributes right.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace tvdispo::detail {

struct shared_strings {
    std::vector<std::string> texts;        // by index
    std::string original_xml;              // the part as read; empty when the workbook had none
    std::vector<std::string> added;        // texts appended since opening, in order
    std::unordered_map<std::string, int> index_of;  // built on the first append
    std::int64_t reference_delta = 0;      // cells referring to the table now, less before
    bool changed = false;
};

// Parses the shared-strings part. Fatal error naming `where` on malformed XML.
shared_strings shared_strings_parse(std::string_view xml, const std::string& where);

// The plain text of a string item (an <si> or an inline <is> element).
std::string shared_strings_item_text(const pugi::xml_node& item);

// Decodes the _xHHHH_ escapes of the format.
std::string decode_escapes(std::string_view text);

// The text at `index`; fatal error naming `where` when out of range.
const std::string& shared_strings_text(const shared_strings& table, std::int64_t index,
                                       const std::string& where);

// The index of `text`, appended when the table lacks it.
int shared_strings_add(shared_strings& table, const std::string& text);

// The part's XML with the appended texts (escaped as the format needs: control
// characters as _xHHHH_, blanks at either end kept with xml:space="preserve")
// uniqueCount set to the number of items and count moved by reference_delta
// (a part that declared no count gets none).
std::string shared_strings_serialize(const shared_strings& table);

}  // namespace tvdispo::detail
