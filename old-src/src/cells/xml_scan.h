#pragma once
// Looking at the text of an XML part as it is stored, beside the parser
// (internal to the workbook layer): the characters that XML 1.0 does not
// allow, which pugixml takes without a word (a reference to NUL even ends
// the text there), the markup whose content is not text, and the carriage
// returns that a serialised text must keep as references.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tvdispo::detail {

// A character that XML does not allow, where the stored text has it.
struct xml_character_fault {
    std::size_t offset = 0;   // in bytes from the start of the stored text
    std::uint32_t code = 0;   // the character; past 0x10FFFF for a reference past U+10FFFF
    bool referenced = false;  // written as a character reference (&#0;), else raw
};

// True for a character that XML 1.0 allows in a document: tab, line feed,
// carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF.
bool xml_scan_allowed(std::uint32_t code);

// The first control character (below U+0020 other than tab, line feed and
// carriage return) that `xml` holds raw, or the first numeric character
// reference in its text or attribute values to a character that XML does
// not allow, whichever comes first; nullopt when there is none. `encoding`
// is the one pugixml read the text in (UTF-8, Latin-1, UTF-16 or UTF-32).
std::optional<xml_character_fault> xml_scan_character_fault(std::string_view xml,
                                                            pugi::xml_encoding encoding);

// Past the end of the comment, CDATA section, processing instruction or
// declaration that begins at `at` (at its "<"); 0 when `at` begins an
// element tag. An unterminated one runs to the end of the text.
std::size_t xml_scan_markup_end(std::string_view xml, std::size_t at);

// The UTF-8 text that pugixml serialised, with each carriage return of a
// text node written as the reference &#13; (raw, a reader would take it for
// a line end). Those in comments and processing instructions stay raw: they
// hold no references. Attribute values come escaped from pugixml already.
std::string xml_scan_keep_carriage_returns(std::string serialised);

}  // namespace tvdispo::detail
