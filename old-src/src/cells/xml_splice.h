#pragma once
// Editing the text of an XML part in place (internal to the workbook layer).
//
// Saving a changed shared-strings or styles part appends a few elements and
// corrects a few counts. Doing that on the text itself, rather than through a
// parsed and re-serialised tree, keeps every other byte as the file held it
// and costs one scan. The text must be well-formed XML (parsed before) in
// UTF-8; xml_text_as_utf8 gives such a text for a part in another encoding.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace tvdispo::detail {

// Where an element stands in the text: from its "<" to past its start tag's
// ">", and from its end tag's "<" to past its ">". For a self-closing element
// content_end and end equal start_tag_end.
struct xml_span {
    std::size_t start = 0;
    std::size_t start_tag_end = 0;
    std::size_t content_end = 0;
    std::size_t end = 0;
    bool self_closing = false;
    std::string name;  // qualified name as written (x:sst)
};

// The root element of the text; nullopt when it has none.
std::optional<xml_span> xml_splice_root(std::string_view xml);

// The first child element of `parent` with local name `name`; nullopt when none.
std::optional<xml_span> xml_splice_child(std::string_view xml, const xml_span& parent,
                                         std::string_view name);

// Every child element of `parent` with local name `name`, in order.
std::vector<xml_span> xml_splice_children(std::string_view xml, const xml_span& parent,
                                          std::string_view name);

// The value of attribute `name` (exact name) of a start tag, as written
// (entities not expanded); nullopt when the tag lacks it.
std::optional<std::string> xml_splice_attribute(std::string_view start_tag, std::string_view name);

// The start tag with attribute `name` set to `value` (already escaped):
// replaced where present, else added before the tag's end.
std::string xml_splice_set_attribute(std::string_view start_tag, std::string_view name,
                                     std::string_view value);

// One change of the text: the bytes from `start` to `end` replaced by `text`
// (an insertion when start equals end).
struct xml_edit {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text;
};

// The start tag of an element as written.
std::string_view xml_splice_start_tag(std::string_view xml, const xml_span& element);

// Adds the edits that give `element` the start tag `start_tag` and put
// `appended` after its content; a self-closing element gets an end tag.
void xml_splice_append(std::vector<xml_edit>& edits, const xml_span& element,
                       std::string_view start_tag, std::string appended);

// The text with the edits made; they must not overlap (any order).
std::string xml_splice_apply(std::string_view xml, std::vector<xml_edit> edits);

// The part's text in UTF-8: `xml` itself when it is UTF-8 already, else the
// parsed `document` serialised (xml_part_serialize), whose declaration, if
// it has one, names UTF-8.
std::string xml_text_as_utf8(std::string_view xml, const pugi::xml_document& document);

// Text escaped for element content or a double-quoted attribute value; tab,
// line feed and carriage return become references, which both keep.
std::string xml_escape(std::string_view text);

}  // namespace tvdispo::detail
