#include "cells/xml_part.h"

#include <sstream>

#include "cells/fatal_error.h"

namespace tvdispo::detail {

namespace {

// Keeps white-space-only text and the declaration; recognises a DOCTYPE so
// that it can be refused instead of silently skipped.
constexpr unsigned parse_options = pugi::parse_default | pugi::parse_ws_pcdata |
                                   pugi::parse_declaration | pugi::parse_doctype;

bool holds_doctype(const pugi::xml_document& document) {
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) return true;
    }
    return false;
}

}  // namespace

void xml_part_parse(pugi::xml_document& document, std::string_view xml, const std::string& where) {
    pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), parse_options, pugi::encoding_auto);
    if (!result) {
        throw fatal_error(where + ": malformed XML at offset " + std::to_string(result.offset) +
                          ": " + result.description());
    }
    if (holds_doctype(document)) {
        throw fatal_error(where + ": holds a DOCTYPE, which a workbook may not carry");
    }
}

std::string_view xml_local_name(const pugi::xml_node& node) {
    std::string_view name = node.name();
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node xml_child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && xml_local_name(child) == name) return child;
    }
    return {};
}

pugi::xml_attribute xml_attribute(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        std::string_view attribute_name = attribute.name();
        std::size_t colon = attribute_name.find(':');
        if (colon != std::string_view::npos) attribute_name = attribute_name.substr(colon + 1);
        if (attribute_name == name) return attribute;
    }
    return {};
}

std::string xml_part_serialize(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace tvdispo::detail
