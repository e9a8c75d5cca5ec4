#include "cells/shared_strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "cells/ascii_text.h"
#include "cells/xml_part.h"
#include "cells/xml_splice.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

constexpr const char* main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The value of a hexadecimal digit of either case; -1 for any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of the escape _xHHHH_ at `at` (hex digits of either case);
// -1 when none stands there.
int escape_at(std::string_view text, std::size_t at) {
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') {
        return -1;
    }
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        int digit = hex_digit(text[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Appends a code point in UTF-8. A lone surrogate, which only an escape can
// carry, gets the three-byte form of its number (as WTF-8 does), so that it
// survives and is escaped again on writing instead of being lost.
void append_utf8(std::string& out, std::uint32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// UTF-16 surrogates: an escape may spell a pair of them, or one alone.
bool is_high_surrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A decoded UTF-8 sequence: its code point and length; length 0 when the
// bytes are no valid sequence (surrogates in three-byte form count as valid).
struct utf8_sequence {
    std::uint32_t code_point = 0;
    std::size_t length = 0;
};

// The UTF-8 sequence at `at`, decoded; length 0 when the bytes there are no
// sequence (a stray byte, overlong, past U+10FFFF, cut short).
utf8_sequence utf8_at(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC2 ? 2
                                        : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return {};
    std::uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {};
        code_point = (code_point << 6) | (byte(at + i) & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < smallest[length] || code_point > 0x10FFFF)
        return {};
    return {code_point, length};
}

// Code points that XML 1.0 cannot carry as characters, so the format's
// escapes stand for them. CR it carries as a reference, which every reader
// takes (a raw one would read as a line end).
bool needs_escape(std::uint32_t code_point) {
    if (code_point < 0x20)
        return code_point != '\t' && code_point != '\n' && code_point != '\r';
    return (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point == 0xFFFE ||
           code_point == 0xFFFF;
}

// The escape _xHHHH_ of a UTF-16 code unit.
std::string escape_text(std::uint32_t unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "_x%04X_", static_cast<unsigned>(unit));
    return buffer;
}

// The characters of an element's text and CDATA children.
std::string node_text(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// An item that is one <t> alone: no runs with their own formatting and no
// phonetic text. Only such items are reused for written texts, which must
// not take over another cell's formatting.
bool is_plain_item(const pugi::xml_node& item) {
    int texts = 0;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (xml_local_name(child) != "t")
            return false;
        ++texts;
    }
    return texts == 1;
}

// True when the text begins or ends with XML white space, which a reader
// would drop unless the element keeps it (xml:space="preserve").
bool has_blank_end(std::string_view text) {
    return !text.empty() && (is_xml_blank(text.front()) || is_xml_blank(text.back()));
}

// The <si> element of a written text, with the root's prefix.
std::string item_xml(const std::string& prefix, const std::string& text) {
    std::string space = has_blank_end(text) ? " xml:space=\"preserve\"" : "";
    return "<" + prefix + "si><" + prefix + "t" + space + ">" + encode_escapes(text) + "</" +
           prefix + "t></" + prefix + "si>";
}

// count moves by the change in references; a count that is no number stays
// as it was, and none is added where the part had none.
std::string corrected_start_tag(const shared_strings& table, std::string_view start_tag) {
    std::string tag(start_tag);
    if (xml_splice_attribute(tag, "uniqueCount")) {
        tag = xml_splice_set_attribute(tag, "uniqueCount", std::to_string(table.texts.size()));
    }
    if (std::optional<std::string> count = xml_splice_attribute(tag, "count")) {
        std::int64_t old_count = 0;
        auto result = std::from_chars(count->data(), count->data() + count->size(), old_count);
        if (result.ec == std::errc() && result.ptr == count->data() + count->size()) {
            std::int64_t new_count = std::max<std::int64_t>(0, old_count + table.reference_delta);
            tag = xml_splice_set_attribute(tag, "count", std::to_string(new_count));
        }
    }
    return tag;
}

// A whole shared-strings part holding `items`, for a workbook that had none.
std::string new_part(const shared_strings& table, const std::string& items) {
    std::string count = std::to_string(std::max<std::int64_t>(0, table.reference_delta));
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"") +
           main_namespace + "\" count=\"" + count + "\" uniqueCount=\"" +
           std::to_string(table.texts.size()) + "\">" + items + "</sst>";
}

// True when the literal underscore at `at` would begin an escape once
// written: followed by x and four hex digits, then an underscore or a
// character whose own escape begins with one.
bool reads_as_escape(std::string_view text, std::size_t at) {
    if (at + 6 >= text.size() || text[at + 1] != 'x')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (hex_digit(text[i]) < 0)
            return false;
    }
    if (text[at + 6] == '_')
        return true;
    utf8_sequence next = utf8_at(text, at + 6);
    return next.length != 0 && needs_escape(next.code_point);
}

}  // namespace

shared_strings shared_strings_parse(std::string_view xml, const std::string& where) {
    shared_strings table;
    if (xml.empty())
        return table;
    pugi::xml_document document;
    xml_part_parse(document, xml, where);
    pugi::xml_node root = xml_part_root(document, "sst", "a shared-strings table", where);
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element || xml_local_name(item) != "si")
            continue;
        table.texts.push_back(shared_strings_item_text(item));
        table.is_plain.push_back(is_plain_item(item));
    }
    table.original_xml = xml_text_as_utf8(xml, document);
    return table;
}

// Escapes are decoded run by run: a writer escapes each run on its own, so
// text that looks like an escape only across two runs is literal.
std::string shared_strings_item_text(const pugi::xml_node& item) {
    std::string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        std::string_view name = xml_local_name(child);
        if (name == "t")
            text += decode_escapes(node_text(child));
        if (name != "r")
            continue;
        for (pugi::xml_node run_text = xml_child(child, "t"); run_text;
             run_text = run_text.next_sibling()) {
            if (xml_local_name(run_text) == "t")
                text += decode_escapes(node_text(run_text));
        }
    }
    return text;
}

std::string decode_escapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        int unit = text[at] == '_' ? escape_at(text, at) : -1;
        if (unit < 0) {
            decoded += text[at++];
            continue;
        }
        at += 7;
        std::uint32_t code_point = unit;
        int next = is_high_surrogate(unit) ? escape_at(text, at) : -1;
        if (is_low_surrogate(next)) {
            code_point = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
            at += 7;
        }
        append_utf8(decoded, code_point);
    }
    return decoded;
}

// Literal text that reads as an escape gets its underscore escaped
// (_x005F_); bytes that are no UTF-8 become U+FFFD, so that the part stays
// well-formed whatever a hostile file put into a text.
std::string encode_escapes(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '_' && reads_as_escape(text, at)) {
            encoded += "_x005F_";
            ++at;
            continue;
        }
        utf8_sequence sequence = utf8_at(text, at);
        if (sequence.length == 0) {
            encoded += "\xEF\xBF\xBD";
        } else if (needs_escape(sequence.code_point)) {
            encoded += escape_text(sequence.code_point);
        } else if (sequence.code_point == '\r') {
            encoded += "&#13;";
        } else if (sequence.code_point == '&') {
            encoded += "&amp;";
        } else if (sequence.code_point == '<') {
            encoded += "&lt;";
        } else if (sequence.code_point == '>') {
            encoded += "&gt;";
        } else {
            encoded.append(text.substr(at, sequence.length));
        }
        at += std::max<std::size_t>(sequence.length, 1);
    }
    return encoded;
}

const std::string& shared_strings_text(const shared_strings& table, std::int64_t index,
                                       const std::string& where) {
    if (index < 0 || index >= static_cast<std::int64_t>(table.texts.size())) {
        throw fatal_error(where + ": refers to shared string " + std::to_string(index) +
                          ", but the workbook's table holds " + std::to_string(table.texts.size()) +
                          " strings");
    }
    return table.texts[index];
}

// The index is built on the first append, from the plain items only, so that
// opening a workbook that is only read costs nothing for it.
int shared_strings_add(shared_strings& table, const std::string& text) {
    if (!table.index_built) {
        for (std::size_t i = 0; i < table.texts.size(); ++i) {
            if (i < table.is_plain.size() && table.is_plain[i]) {
                table.index_of.emplace(table.texts[i], static_cast<int>(i));
            }
        }
        table.index_built = true;
    }
    auto found = table.index_of.find(text);
    if (found != table.index_of.end())
        return found->second;
    if (table.texts.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw fatal_error("the workbook's shared-string table is full");
    }
    int index = static_cast<int>(table.texts.size());
    table.texts.push_back(text);
    table.is_plain.push_back(true);
    table.added.push_back(text);
    table.index_of.emplace(text, index);
    table.changed = true;
    return index;
}

std::string shared_strings_serialize(const shared_strings& table) {
    if (table.added.empty() && table.reference_delta == 0)
        return table.original_xml;
    std::optional<xml_span> root = xml_splice_root(table.original_xml);
    std::string prefix = root ? xml_prefix(root->name) : "";
    std::string items;
    for (const std::string& text : table.added)
        items += item_xml(prefix, text);
    if (!root)
        return new_part(table, items);
    std::vector<xml_edit> edits;
    std::string start_tag =
        corrected_start_tag(table, xml_splice_start_tag(table.original_xml, *root));
    xml_splice_append(edits, *root, start_tag, std::move(items));
    return xml_splice_apply(table.original_xml, std::move(edits));
}

}  // namespace tvdispo::detail
