#include "cells/xml_splice.h"

#include <algorithm>

#include "cells/ascii_text.h"
#include "cells/xml_part.h"
#include "cells/xml_scan.h"

namespace tvdispo::detail {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Past the ">" of the tag that begins at `at`, minding quoted attribute
// values (which may hold ">"); npos when the text ends first.
std::size_t tag_end(std::string_view xml, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at + 1; i < xml.size(); ++i) {
        char c = xml[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return npos;
}

// Finds the end tag that closes the element whose start tag ends at
// `span.start_tag_end`; sets the span's content_end and end.
bool find_element_end(std::string_view xml, xml_span& span) {
    int depth = 0;
    std::size_t at = span.start_tag_end;
    while ((at = xml.find('<', at)) != npos) {
        if (std::size_t skipped = xml_scan_markup_end(xml, at)) {
            at = skipped;
            continue;
        }
        std::size_t end = tag_end(xml, at);
        if (end == npos)
            return false;
        if (xml[at + 1] == '/') {
            if (depth == 0) {
                span.content_end = at;
                span.end = end;
                return true;
            }
            --depth;
        } else if (xml[end - 2] != '/') {
            ++depth;
        }
        at = end;
    }
    return false;
}

// The element whose start tag begins at `at`.
std::optional<xml_span> element_at(std::string_view xml, std::size_t at) {
    xml_span span;
    span.start = at;
    span.start_tag_end = tag_end(xml, at);
    if (span.start_tag_end == npos)
        return std::nullopt;
    std::size_t name_end = at + 1;
    while (name_end < xml.size() && !is_xml_blank(xml[name_end]) && xml[name_end] != '/' &&
           xml[name_end] != '>') {
        ++name_end;
    }
    span.name = std::string(xml.substr(at + 1, name_end - at - 1));
    span.self_closing = xml[span.start_tag_end - 2] == '/';
    if (span.self_closing) {
        span.content_end = span.end = span.start_tag_end;
        return span;
    }
    if (!find_element_end(xml, span))
        return std::nullopt;
    return span;
}

// Where an attribute stands in a start tag: its name, its value between the
// quotes.
struct attribute_place {
    std::size_t name_start = 0;
    std::size_t value_start = 0;
    std::size_t value_end = 0;
};

// Where attribute `name` stands in a start tag, compared with the name as
// written, prefix and all ("r:id" is not "id"); nullopt when the tag has none.
std::optional<attribute_place> find_attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 1;
    while (at < tag.size() && !is_xml_blank(tag[at]) && tag[at] != '/' && tag[at] != '>')
        ++at;
    while (at < tag.size()) {
        while (at < tag.size() && is_xml_blank(tag[at]))
            ++at;
        if (at >= tag.size() || tag[at] == '/' || tag[at] == '>')
            return std::nullopt;
        attribute_place place;
        place.name_start = at;
        while (at < tag.size() && tag[at] != '=' && !is_xml_blank(tag[at]))
            ++at;
        std::string_view attribute_name = tag.substr(place.name_start, at - place.name_start);
        std::size_t quote_at = tag.find_first_of("\"'", at);
        if (quote_at == npos)
            return std::nullopt;
        std::size_t closing = tag.find(tag[quote_at], quote_at + 1);
        if (closing == npos)
            return std::nullopt;
        place.value_start = quote_at + 1;
        place.value_end = closing;
        if (attribute_name == name)
            return place;
        at = closing + 1;
    }
    return std::nullopt;
}

// True when the text is in UTF-8: no UTF-16 or UTF-32 byte order or zero
// bytes at the start, and a declaration naming no other encoding.
bool is_utf8_text(std::string_view xml) {
    if (xml.starts_with("\xEF\xBB\xBF"))
        return true;
    std::string_view head = xml.substr(0, 4);
    if (head.find('\0') != npos || head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE")) {
        return false;
    }
    if (!xml.starts_with("<?xml"))
        return true;
    std::size_t declaration_end = xml.find("?>");
    std::string_view declaration = xml.substr(0, declaration_end);
    std::optional<std::string> encoding = xml_splice_attribute(declaration, "encoding");
    return !encoding || xml_names_utf8(*encoding);
}

}  // namespace

std::optional<xml_span> xml_splice_root(std::string_view xml) {
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != npos) {
        std::size_t skipped = xml_scan_markup_end(xml, at);
        if (skipped == 0)
            return element_at(xml, at);
        at = skipped;
    }
    return std::nullopt;
}

namespace {

// Calls `visit` with each child element of `parent` until it returns true,
// jumping over each child's content: one pass over the parent at most.
template <typename Visit>
std::optional<xml_span> visit_children(std::string_view xml, const xml_span& parent, Visit visit) {
    std::size_t at = parent.start_tag_end;
    while ((at = xml.find('<', at)) != npos && at < parent.content_end) {
        if (std::size_t skipped = xml_scan_markup_end(xml, at)) {
            at = skipped;
            continue;
        }
        std::optional<xml_span> child = element_at(xml, at);
        if (!child)
            return std::nullopt;
        if (visit(*child))
            return child;
        at = child->end;
    }
    return std::nullopt;
}

}  // namespace

std::optional<xml_span> xml_splice_child(std::string_view xml, const xml_span& parent,
                                         std::string_view name) {
    return visit_children(
        xml, parent, [&](const xml_span& child) { return xml_local_part(child.name) == name; });
}

std::vector<xml_span> xml_splice_children(std::string_view xml, const xml_span& parent,
                                          std::string_view name) {
    std::vector<xml_span> children;
    visit_children(xml, parent, [&](const xml_span& child) {
        if (xml_local_part(child.name) == name)
            children.push_back(child);
        return false;
    });
    return children;
}

std::optional<std::string> xml_splice_attribute(std::string_view start_tag, std::string_view name) {
    std::optional<attribute_place> place = find_attribute(start_tag, name);
    if (!place)
        return std::nullopt;
    return std::string(start_tag.substr(place->value_start, place->value_end - place->value_start));
}

std::string xml_splice_set_attribute(std::string_view start_tag, std::string_view name,
                                     std::string_view value) {
    std::string tag(start_tag);
    if (std::optional<attribute_place> place = find_attribute(start_tag, name)) {
        return tag.replace(place->value_start, place->value_end - place->value_start, value);
    }
    std::size_t end = tag.size() - (tag.ends_with("/>") ? 2 : 1);
    while (end > 0 && is_xml_blank(tag[end - 1]))
        --end;
    std::string attribute(" ");
    attribute.append(name).append("=\"").append(value).append("\"");
    return tag.insert(end, attribute);
}

std::string_view xml_splice_start_tag(std::string_view xml, const xml_span& element) {
    return xml.substr(element.start, element.start_tag_end - element.start);
}

void xml_splice_append(std::vector<xml_edit>& edits, const xml_span& element,
                       std::string_view start_tag, std::string appended) {
    std::string tag(start_tag);
    if (element.self_closing) {
        if (tag.ends_with("/>"))
            tag.erase(tag.size() - 2, 1);
        appended += "</" + element.name + ">";
    }
    edits.push_back({element.start, element.start_tag_end, std::move(tag)});
    edits.push_back({element.content_end, element.content_end, std::move(appended)});
}

std::string xml_splice_apply(std::string_view xml, std::vector<xml_edit> edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const xml_edit& a, const xml_edit& b) { return a.start < b.start; });
    std::string result;
    std::size_t copied = 0;
    for (const xml_edit& edit : edits) {
        result.append(xml.substr(copied, edit.start - copied));
        result += edit.text;
        copied = edit.end;
    }
    result.append(xml.substr(copied));
    return result;
}

std::string xml_text_as_utf8(std::string_view xml, const pugi::xml_document& document) {
    if (is_utf8_text(xml))
        return std::string(xml);
    return xml_part_serialize(document);
}

std::string xml_escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            // Raw, a reader would take CR for a line end and make blanks
            // of all three in an attribute value.
            case '\t':
                escaped += "&#9;";
                break;
            case '\n':
                escaped += "&#10;";
                break;
            case '\r':
                escaped += "&#13;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace tvdispo::detail
