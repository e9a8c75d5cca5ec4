#include "cells/xml_stream_check.h"

#include <array>
#include <cstring>
#include <vector>

#include "cells/ascii_text.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

// The classes of a byte, looked up by table: every byte of a large part goes
// through these tests.
enum : unsigned char { name_byte = 1, blank_byte = 2 };

// A byte that may stand in a tag or attribute name; every byte of a multi-byte
// UTF-8 character counts, as the check does not decode them.
constexpr bool is_name_character(char c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == ':' || c == '.' ||
           c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

constexpr std::array<unsigned char, 256> byte_classes = [] {
    std::array<unsigned char, 256> classes{};
    for (int code = 0; code < 256; ++code) {
        char c = static_cast<char>(code);
        classes[static_cast<std::size_t>(code)] = static_cast<unsigned char>(
            (is_name_character(c) ? name_byte : 0) | (is_xml_blank(c) ? blank_byte : 0));
    }
    return classes;
}();

bool is_name_byte(char c) {
    return (byte_classes[static_cast<unsigned char>(c)] & name_byte) != 0;
}

bool is_blank_byte(char c) {
    return (byte_classes[static_cast<unsigned char>(c)] & blank_byte) != 0;
}

// Thrown in place of a fault while the part is still arriving: the check
// stops at the construct it was in, to take it up again with more bytes.
struct more_needed {};

// The part's bounds (or, while it arrives, those of its complete
// constructs), and how the check tells a fault at a place in it.
struct scan {
    const char* begin;
    const char* end;
    const std::string& where;
    bool whole = true;  // else only the constructs before `end` are known

    [[noreturn]] void fail(const char* at, const std::string& what) const {
        if (!whole)
            throw more_needed{};
        throw fatal_error(where + ": malformed XML at offset " +
                          std::to_string(static_cast<std::size_t>(at - begin)) + ": " + what);
    }
    const char* skip_blanks(const char* at) const {
        while (at < end && is_blank_byte(*at))
            ++at;
        return at;
    }
    // The end of the name that begins at `at`, which must hold one.
    const char* name_end(const char* at) const {
        const char* start = at;
        while (at < end && is_name_byte(*at))
            ++at;
        if (at == start)
            fail(start, at < end ? "a name was expected" : "the text ends inside a tag");
        return at;
    }
    // The ";" of the reference that the "&" at `amp` begins: a name or a
    // number (&#13; &#x1F;). A reference holds neither "<" nor a quote, so
    // the one that would run past its text or value is refused as well.
    const char* reference_end(const char* amp) const {
        const char* at = amp + 1;
        if (at < end && *at == '#')
            ++at;
        const char* body = at;
        while (at < end && is_name_byte(*at))
            ++at;
        if (at == body || at == end || *at != ';')
            fail(amp, "a '&' that begins no reference");
        return at;
    }
};

// Text from `at` up to the next "<" (or the end); returns where it ends.
const char* text(const scan& s, const char* at, bool in_root) {
    const char* start = at;
    if (!in_root) {
        at = s.skip_blanks(at);
        if (at < s.end && *at != '<')
            s.fail(start, "text outside the root element");
        return at;
    }
    for (; at < s.end; ++at) {
        if (*at == '<')
            break;
        if (*at == '&')
            at = s.reference_end(at);
    }
    return at;
}

// An end tag from its "<", past its ">"; it closes the innermost element.
const char* end_tag(const scan& s, const char* at, std::vector<std::string_view>& open) {
    const char* tag = at;
    const char* name = at + 2;
    at = s.name_end(name);
    std::string_view closed(name, static_cast<std::size_t>(at - name));
    at = s.skip_blanks(at);
    if (at == s.end || *at != '>')
        s.fail(at, "an end tag that is not closed");
    if (open.empty() || open.back() != closed)
        s.fail(tag, "an end tag that matches no open element");
    open.pop_back();
    return at + 1;
}

// An attribute's quoted value from its opening quote at `at`, past its
// closing one: no "<" in it, and every "&" a reference. One pass over the
// value finds its end, its first "<" and its first "&"; a "<" is told only
// when the value is closed after it, else the value that is never closed.
const char* attribute_value(const scan& s, const char* at) {
    char quote = *at;
    const char* amp = nullptr;
    const char* each = at + 1;
    for (; each < s.end && *each != quote; ++each) {
        if (*each == '<') {
            if (std::memchr(each, quote, static_cast<std::size_t>(s.end - each)) == nullptr)
                break;
            s.fail(each, "a '<' in an attribute value");
        }
        if (*each == '&' && amp == nullptr)
            amp = each;
    }
    if (each >= s.end || *each != quote)
        s.fail(at, "an attribute value that is never closed");
    const char* close = each;
    for (; amp != nullptr && amp < close; ++amp) {
        if (*amp == '&')
            amp = s.reference_end(amp);
    }
    return close + 1;
}

// A start tag from its "<", up to and with its ">" or "/>"; true when it
// closes itself.
struct start_tag_found {
    const char* after;
    std::string_view name, attributes;
    bool empty;
};

start_tag_found start_tag(const scan& s, const char* at) {
    const char* name = at + 1;
    at = s.name_end(name);
    const char* attributes = at;
    for (;;) {
        at = s.skip_blanks(at);
        if (at == s.end)
            s.fail(at, "the text ends inside a tag");
        bool empty = *at == '/' && at + 1 < s.end && at[1] == '>';
        if (*at == '>' || empty) {
            return {at + (empty ? 2 : 1), std::string_view(name, attributes - name),
                    std::string_view(attributes, at - attributes), empty};
        }
        at = s.skip_blanks(s.name_end(at));
        if (at == s.end || *at != '=')
            s.fail(at, "an attribute without '=' and a value");
        at = s.skip_blanks(at + 1);
        if (at == s.end || (*at != '"' && *at != '\''))
            s.fail(at, "an attribute value without quotes");
        at = attribute_value(s, at);
    }
}

// A comment, processing instruction, declaration or CDATA section from its
// "<", past its end; a DOCTYPE is refused, as by the parser.
const char* other_markup(const scan& s, const char* at, bool in_root) {
    struct kind {
        std::string_view open, close;
        bool in_root_only;
    };
    static constexpr kind kinds[] = {
        {"<?", "?>", false}, {"<!--", "-->", false}, {"<![CDATA[", "]]>", true}};
    std::string_view rest(at, static_cast<std::size_t>(s.end - at));
    for (const kind& k : kinds) {
        if (!rest.starts_with(k.open))
            continue;
        if (k.in_root_only && !in_root)
            s.fail(at, "a CDATA section outside the root element");
        std::size_t end = rest.find(k.close, k.open.size());
        if (end == std::string_view::npos)
            s.fail(at, "markup that is never closed");
        return at + end + k.close.size();
    }
    s.fail(at, "a declaration that a part may not hold");
}

// Where the check stands: after the constructs checked so far.
struct check_state {
    const char* at;
    std::vector<std::string_view> open;  // the elements open there, innermost last
    bool root_seen = false;
};

// Checks the constructs from `state.at` up to the scan's end. A construct
// changes the state only once it is whole, so that a check stopped inside
// one (more_needed) goes on from its start.
void check_constructs(const scan& s, check_state& state, xml_start_handler on_start,
                      void* context) {
    std::vector<std::string_view>& open = state.open;
    const char* at = state.at;
    while (at < s.end) {
        if (*at != '<') {
            at = text(s, at, !open.empty());
        } else if (char next = at + 1 < s.end ? at[1] : '\0'; next == '/') {
            at = end_tag(s, at, open);
        } else if (next == '?' || next == '!') {
            at = other_markup(s, at, !open.empty());
        } else {
            if (state.root_seen && open.empty())
                s.fail(at, "a second root element");
            start_tag_found tag = start_tag(s, at);
            state.root_seen = true;
            on_start(context, tag.name, tag.attributes);
            if (!tag.empty)
                open.push_back(tag.name);
            at = tag.after;
        }
        state.at = at;
    }
}

// What only the whole part tells: a root element, and every element closed.
void check_end(const scan& s, const check_state& state) {
    if (!state.root_seen)
        s.fail(s.end, "no root element");
    if (!state.open.empty()) {
        s.fail(s.end, "the text ends with " + std::to_string(state.open.size()) +
                          " elements open (the innermost <" + std::string(state.open.back()) +
                          ">)");
    }
}

// The last "<" of the bytes from `from` to `to`; null when they hold none.
const char* last_tag_start(const char* from, const char* to) {
    while (to > from) {
        --to;
        if (*to == '<')
            return to;
    }
    return nullptr;
}

}  // namespace

void xml_stream_check(std::string_view xml, const std::string& where, xml_start_handler on_start,
                      void* context) {
    scan s{xml.data(), xml.data() + xml.size(), where};
    check_state state{s.begin, {}, false};
    check_constructs(s, state, on_start, context);
    check_end(s, state);
}

// While the part arrives, the check goes up to its last "<": every construct
// before it is whole in a sound part, as text and tags hold no "<". One that
// is not (a fault, or a comment or CDATA section with a "<" inside) is
// checked again once the part is whole, so that a fault is told as the check
// of the whole part tells it; from there on the check waits for the whole.
void xml_stream_check_arriving(std::string_view xml, const std::string& where,
                               xml_start_handler on_start, void* context, xml_arrival_wait wait_for,
                               void* arrival_context) {
    const char* begin = xml.data();
    check_state state{begin, {}, false};
    std::size_t seen = 0;
    bool stopped = false;
    for (;;) {
        xml_arrival arrival = wait_for(arrival_context, stopped ? xml.size() : seen);
        seen = arrival.ready;
        if (arrival.complete) {
            scan s{begin, begin + xml.size(), where};
            check_constructs(s, state, on_start, context);
            check_end(s, state);
            return;
        }
        const char* limit = last_tag_start(state.at, begin + seen);
        if (limit == nullptr)
            continue;
        try {
            check_constructs(scan{begin, limit, where, false}, state, on_start, context);
        } catch (const more_needed&) {
            stopped = true;
        }
    }
}

std::string_view xml_stream_attribute(std::string_view attributes, std::string_view name) {
    for (std::size_t at = attributes.find(name); at != std::string_view::npos;
         at = attributes.find(name, at + 1)) {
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
        if (close == std::string_view::npos)
            return {};
        return attributes.substr(after + 1, close - after - 1);
    }
    return {};
}

}  // namespace tvdispo::detail
