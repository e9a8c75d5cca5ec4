#include "cells/xml_part.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "cells/ascii_text.h"
#include "cells/xml_scan.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

// Keeps white-space-only text, the declaration, comments and processing
// instructions (a rewritten part keeps them in their places); recognises a
// DOCTYPE so that it can be refused instead of silently skipped.
constexpr unsigned parse_options = pugi::parse_default | pugi::parse_ws_pcdata |
                                   pugi::parse_declaration | pugi::parse_doctype |
                                   pugi::parse_comments | pugi::parse_pi;

// True when a DOCTYPE stands before the root element.
bool holds_doctype(const pugi::xml_document& document) {
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype)
            return true;
    }
    return false;
}

// "U+001F": a character as the Unicode standard names it.
std::string code_point_name(std::uint32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

[[noreturn]] void refuse_character(const xml_character_fault& fault, const std::string& where) {
    std::string what;
    if (!fault.referenced) {
        what =
            "the control character " + code_point_name(fault.code) + ", which XML does not allow";
    } else if (fault.code > 0x10FFFF) {
        what = "a reference past U+10FFFF, the last character";
    } else {
        what = "a reference to " + code_point_name(fault.code) +
               ", a character that XML does not allow";
    }
    throw fatal_error(where + ": malformed XML at offset " + std::to_string(fault.offset) + ": " +
                      what);
}

// Parts are always written in UTF-8: a declaration that names another
// encoding (UTF-16, ISO-8859-1) is made to name UTF-8, which the saved
// bytes then are.
void declare_utf8(pugi::xml_document& document) {
    pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration)
        return;
    pugi::xml_attribute encoding = declaration.attribute("encoding");
    if (encoding && !xml_names_utf8(encoding.value()))
        encoding.set_value("UTF-8");
}

}  // namespace

bool xml_names_utf8(std::string_view encoding) {
    return equal_ignoring_ascii_case(encoding, "utf-8") ||
           equal_ignoring_ascii_case(encoding, "utf8");
}

void xml_part_parse(pugi::xml_document& document, std::string_view xml, const std::string& where) {
    pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), parse_options, pugi::encoding_auto);
    if (result.status == pugi::status_out_of_memory)
        throw std::bad_alloc();  // not a fault of the part: the caller names what ran short
    // Looked for after parsing, in the encoding that pugixml found, and
    // before its own complaint: a raw NUL shows to pugixml as an unclosed tag.
    if (std::optional<xml_character_fault> fault = xml_scan_character_fault(xml, result.encoding))
        refuse_character(*fault, where);
    if (!result) {
        throw fatal_error(where + ": malformed XML at offset " + std::to_string(result.offset) +
                          ": " + result.description());
    }
    if (holds_doctype(document)) {
        throw fatal_error(where + ": holds a DOCTYPE, which a workbook may not carry");
    }
    declare_utf8(document);
}

pugi::xml_node xml_part_root(const pugi::xml_document& document, std::string_view root_name,
                             const std::string& what, const std::string& where) {
    pugi::xml_node root = document.document_element();
    if (xml_local_name(root) != root_name) {
        throw fatal_error(where + ": is not " + what + " (its root element is <" + root.name() +
                          ">, <" + std::string(root_name) + "> was expected)");
    }
    return root;
}

std::string_view xml_local_part(std::string_view qualified_name) {
    std::size_t colon = qualified_name.find(':');
    return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

std::string_view xml_local_name(const pugi::xml_node& node) {
    return xml_local_part(node.name());
}

std::string xml_prefix(std::string_view qualified_name) {
    std::size_t colon = qualified_name.find(':');
    return colon == std::string_view::npos ? std::string()
                                           : std::string(qualified_name.substr(0, colon + 1));
}

pugi::xml_node xml_child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && xml_local_name(child) == name)
            return child;
    }
    return {};
}

pugi::xml_attribute xml_attribute(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (xml_local_part(attribute.name()) == name)
            return attribute;
    }
    return {};
}

namespace {

// Gathers what pugixml writes straight into a string: a stream in between
// would copy a sheet's text once more at the end.
struct string_writer : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

std::string xml_part_serialize(const pugi::xml_document& document) {
    string_writer out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return xml_scan_keep_carriage_returns(std::move(out.text));
}

}  // namespace tvdispo::detail
