#include "cells/xml_stream_check.h"

#include <vector>

#include "cells/ascii_text.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A byte that may stand in a tag or attribute name; every byte of a multi-byte
// UTF-8 character counts, as the check does not decode them.
bool is_name_character(char c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == ':' || c == '.' ||
           c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

// Where the check stands in the text, and how it tells a fault.
struct scan {
    std::string_view xml;
    const std::string& where;
    std::size_t at = 0;

    [[noreturn]] void fail(std::size_t offset, const std::string& what) const {
        throw fatal_error(where + ": malformed XML at offset " + std::to_string(offset) + ": " +
                          what);
    }
    void skip_blanks() {
        while (at < xml.size() && is_xml_blank(xml[at]))
            ++at;
    }
    std::string_view name() {
        std::size_t start = at;
        while (at < xml.size() && is_name_character(xml[at]))
            ++at;
        if (at == start)
            fail(start, at < xml.size() ? "a name was expected" : "the text ends inside a tag");
        return xml.substr(start, at - start);
    }
};

// Each "&" of `text` (at `offset` in the part) begins a reference: a name or
// a number (&#13; &#x1F;) and a semicolon.
void check_references(const scan& s, std::string_view text, std::size_t offset) {
    for (std::size_t amp = text.find('&'); amp != npos; amp = text.find('&', amp + 1)) {
        std::size_t end = text.find(';', amp);
        std::string_view body =
            end == npos ? std::string_view() : text.substr(amp + 1, end - amp - 1);
        bool sound = !body.empty();
        for (std::size_t k = 0; k < body.size() && sound; ++k) {
            char c = body[k];
            sound = k == 0 && c == '#' ? body.size() > 1 : is_name_character(c);
        }
        if (!sound)
            s.fail(offset + amp, "a '&' that begins no reference");
    }
}

// A start tag from its "<", up to and with its ">" or "/>"; true when it
// closes itself.
bool start_tag(scan& s, std::string_view& name, std::string_view& attributes) {
    ++s.at;
    name = s.name();
    std::size_t attributes_start = s.at;
    for (;;) {
        s.skip_blanks();
        if (s.at >= s.xml.size())
            s.fail(s.at, "the text ends inside a tag");
        if (s.xml[s.at] == '>' || s.xml.substr(s.at, 2) == "/>") {
            attributes = s.xml.substr(attributes_start, s.at - attributes_start);
            bool empty = s.xml[s.at] == '/';
            s.at += empty ? 2 : 1;
            return empty;
        }
        s.name();
        s.skip_blanks();
        if (s.at >= s.xml.size() || s.xml[s.at] != '=')
            s.fail(s.at, "an attribute without '=' and a value");
        ++s.at;
        s.skip_blanks();
        if (s.at >= s.xml.size() || (s.xml[s.at] != '"' && s.xml[s.at] != '\''))
            s.fail(s.at, "an attribute value without quotes");
        std::size_t close = s.xml.find(s.xml[s.at], s.at + 1);
        if (close == npos)
            s.fail(s.at, "an attribute value that is never closed");
        std::string_view value = s.xml.substr(s.at + 1, close - s.at - 1);
        if (value.find('<') != npos)
            s.fail(s.at + 1 + value.find('<'), "a '<' in an attribute value");
        check_references(s, value, s.at + 1);
        s.at = close + 1;
    }
}

// A comment, processing instruction, declaration or CDATA section from its
// "<", past its end; a DOCTYPE is refused, as by the parser.
void other_markup(scan& s, bool in_root) {
    struct kind {
        std::string_view open, close;
        bool in_root_only;
    };
    static constexpr kind kinds[] = {
        {"<?", "?>", false}, {"<!--", "-->", false}, {"<![CDATA[", "]]>", true}};
    for (const kind& k : kinds) {
        if (s.xml.substr(s.at, k.open.size()) != k.open)
            continue;
        if (k.in_root_only && !in_root)
            s.fail(s.at, "a CDATA section outside the root element");
        std::size_t end = s.xml.find(k.close, s.at + k.open.size());
        if (end == npos)
            s.fail(s.at, "markup that is never closed");
        s.at = end + k.close.size();
        return;
    }
    s.fail(s.at, "a declaration that a part may not hold");
}

}  // namespace

void xml_stream_check(std::string_view xml, const std::string& where,
                      const std::function<void(std::string_view, std::string_view)>& on_start) {
    scan s{xml, where};
    std::vector<std::string_view> open;
    bool root_seen = false;
    while (s.at < xml.size()) {
        if (xml[s.at] != '<') {
            std::size_t next = xml.find('<', s.at);
            std::string_view text = xml.substr(s.at, next == npos ? npos : next - s.at);
            if (open.empty() && trim_xml_blanks(text).size() != 0)
                s.fail(s.at, "text outside the root element");
            check_references(s, text, s.at);
            s.at = next == npos ? xml.size() : next;
            continue;
        }
        if (xml.substr(s.at, 2) == "</") {
            std::size_t tag = s.at;
            s.at += 2;
            std::string_view name = s.name();
            s.skip_blanks();
            if (s.at >= xml.size() || xml[s.at] != '>')
                s.fail(s.at, "an end tag that is not closed");
            ++s.at;
            if (open.empty() || open.back() != name)
                s.fail(tag, "an end tag that matches no open element");
            open.pop_back();
            continue;
        }
        if (xml.substr(s.at, 2) == "<?" || xml.substr(s.at, 2) == "<!") {
            other_markup(s, !open.empty());
            continue;
        }
        if (root_seen && open.empty())
            s.fail(s.at, "a second root element");
        root_seen = true;
        std::string_view name, attributes;
        bool empty = start_tag(s, name, attributes);
        on_start(name, attributes);
        if (!empty)
            open.push_back(name);
    }
    if (!root_seen)
        s.fail(xml.size(), "no root element");
    if (!open.empty()) {
        s.fail(xml.size(), "the text ends with " + std::to_string(open.size()) +
                               " elements open (the innermost <" + std::string(open.back()) + ">)");
    }
}

std::string_view xml_stream_attribute(std::string_view attributes, std::string_view name) {
    for (std::size_t at = attributes.find(name); at != npos; at = attributes.find(name, at + 1)) {
        bool starts = at == 0 || is_xml_blank(attributes[at - 1]);
        std::size_t after = at + name.size();
        while (after < attributes.size() && is_xml_blank(attributes[after]))
            ++after;
        if (!starts || after >= attributes.size() || attributes[after] != '=')
            continue;
        ++after;
        while (after < attributes.size() && is_xml_blank(attributes[after]))
            ++after;
        if (after >= attributes.size())
            return {};
        char quote = attributes[after];
        std::size_t close = attributes.find(quote, after + 1);
        if (close == npos)
            return {};
        return attributes.substr(after + 1, close - after - 1);
    }
    return {};
}

}  // namespace tvdispo::detail
