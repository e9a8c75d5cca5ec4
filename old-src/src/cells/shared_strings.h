#pragma once
// The shared-string table of a workbook (internal to the workbook layer).
//
// Texts are read as their plain characters: rich text runs joined, phonetic
// runs (rPh) left out, the _xHHHH_ escapes of the format decoded (_x005F_
// escapes the underscore). White space is kept as the XML holds it. Counts
// that the part declares are neither trusted nor used to allocate. New texts
// are appended; saving keeps every existing element as it was and sets the
// count and uniqueCount attributes right.
//
// An escape of a lone surrogate (_xD801_ without its pair) decodes to the
// three-byte form of that number (as WTF-8 has it: ED A0 81), the one way to
// keep it in a UTF-8 string; encode_escapes turns it back into the escape.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace tvdispo::detail {

struct shared_strings {
    std::vector<std::string> texts;  // by index
    std::string original_xml;        // the part as read; empty when the workbook had none
    std::vector<std::string> added;  // texts appended since opening, in order
    std::vector<bool> is_plain;      // by index: one <t> alone, no runs or phonetics
    std::unordered_map<std::string, int> index_of;  // plain items; built on the first append
    bool index_built = false;
    std::int64_t reference_delta = 0;  // cells referring to the table now, less before
    bool changed = false;
};

// Parses the shared-strings part. Fatal error naming `where` on malformed XML.
shared_strings shared_strings_parse(std::string_view xml, const std::string& where);

// The plain text of a string item (an <si> or an inline <is> element).
std::string shared_strings_item_text(const pugi::xml_node& item);

// Decodes the _xHHHH_ escapes of the format (hex digits of either case;
// anything else that begins with _x stays as it is).
std::string decode_escapes(std::string_view text);

// Escapes a text for the content of a <t> element: XML's &, < and >, CR as
// the reference &#13;, the format's _xHHHH_ for the other control
// characters (tab and line feed stay), lone surrogates,
// U+FFFE and U+FFFF, _x005F_ before literal text that would read as an
// escape; bytes that are no UTF-8 become U+FFFD. decode_escapes(XML-unescaped
// encode_escapes(t)) == t for every valid (WTF-8) text t.
std::string encode_escapes(std::string_view text);

// The text at `index`; fatal error naming `where` when out of range.
const std::string& shared_strings_text(const shared_strings& table, std::int64_t index,
                                       const std::string& where);

// The index of `text`, appended when the table lacks it as a plain item
// (a rich-text item of the same characters is not reused: its formatting
// would show in the written cell).
int shared_strings_add(shared_strings& table, const std::string& text);

// The part's XML with the appended texts (escaped as the format needs: control
// characters as _xHHHH_, blanks at either end kept with xml:space="preserve")
// uniqueCount set to the number of items and count moved by reference_delta
// (a part that declared no count gets none).
std::string shared_strings_serialize(const shared_strings& table);

}  // namespace tvdispo::detail
