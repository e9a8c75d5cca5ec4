#pragma once
// Parsing the XML parts of a package (internal to the workbook layer).
//
// Parts are parsed with pugixml, keeping text made only of white space (a
// cell whose text is one blank reads as that blank). A part that holds a
// DOCTYPE is refused: a package may not carry DTDs, so nothing is ever read
// from another file or expanded from entities. Elements are matched by local
// name, so prefixed (x:c) and strict-conformance namespaces read alike.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tvdispo::detail {

// Parses `xml` into `document`, comments and processing instructions
// included. A declaration naming an encoding other than UTF-8 is made to
// name UTF-8, in which the part is serialised. Fatal error naming `where`
// (file and part) with the offset and description of the fault, or the
// DOCTYPE; a character that XML does not allow, raw (a control character)
// or as a reference (&#0;, a surrogate), is such a fault.
void xml_part_parse(pugi::xml_document& document, std::string_view xml, const std::string& where);

// The root element of a parsed part, which must have the local name
// `root_name`. Fatal error naming `where` and saying that the part is not
// `what` ("a styles part") when it has another root.
pugi::xml_node xml_part_root(const pugi::xml_document& document, std::string_view root_name,
                             const std::string& what, const std::string& where);

// A qualified name without its namespace prefix ("x:c" -> "c").
std::string_view xml_local_part(std::string_view qualified_name);

// The element name without its namespace prefix ("x:c" -> "c").
std::string_view xml_local_name(const pugi::xml_node& node);

// The namespace prefix of a qualified name with its colon ("x:sst" -> "x:",
// "sst" -> ""), so that a new element shares its neighbours' prefix.
std::string xml_prefix(std::string_view qualified_name);

// The first child element with local name `name`; a null node when none.
pugi::xml_node xml_child(const pugi::xml_node& parent, std::string_view name);

// The first attribute with local name `name` (r:id and id alike); null when none.
pugi::xml_attribute xml_attribute(const pugi::xml_node& node, std::string_view name);

// Removes the children of `parent` (elements, text, comments alike) for
// which `drops(child)` holds, in document order; true when any went.
template <typename predicate>
bool xml_remove_children(pugi::xml_node parent, predicate drops) {
    bool removed = false;
    for (pugi::xml_node child = parent.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (drops(child)) {
            parent.remove_child(child);
            removed = true;
        }
        child = next;
    }
    return removed;
}

// The document serialised in UTF-8 as it was parsed, without indentation or
// a new declaration, so that untouched elements and attributes stay as they
// were; a carriage return in text is written as &#13;, so that it reads back.
std::string xml_part_serialize(const pugi::xml_document& document);

// True when an encoding name names UTF-8 ("UTF-8", "utf8"), in any case.
bool xml_names_utf8(std::string_view encoding);

}  // namespace tvdispo::detail
