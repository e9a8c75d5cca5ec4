#include "config/member_lines.h"

#include <cstdint>

namespace tvdispo {

namespace {

// A list or an object still open in the scan.
struct open_value {
    bool object = false;
    std::size_t number = no_object;  // an object's number
    std::vector<std::string> path;
    bool awaiting_key = false;            // an object, before a member's name
    std::size_t last_member = no_object;  // an object: its member named last, in the places
    std::size_t index = 0;                // a list: the place of the item being read
};

// The UTF-8 bytes of a code point.
void append_utf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Four hexadecimal digits at `at`; 0 where they are not (the parser has
// refused such a text already).
std::uint32_t hex4(std::string_view text, std::size_t at) {
    std::uint32_t code = 0;
    for (std::size_t index = at; index < at + 4 && index < text.size(); ++index) {
        char c = text[index];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 0;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return code;
}

// The text of the JSON string whose opening quote is at `at`, its escapes
// resolved; `at` ends after the closing quote.
std::string read_string(std::string_view text, std::size_t& at) {
    std::string found;
    ++at;
    while (at < text.size() && text[at] != '"') {
        if (text[at] != '\\') {
            found += text[at++];
            continue;
        }
        char escaped = at + 1 < text.size() ? text[at + 1] : '\\';
        at += 2;
        switch (escaped) {
            case 'b':
                found += '\b';
                break;
            case 'f':
                found += '\f';
                break;
            case 'n':
                found += '\n';
                break;
            case 'r':
                found += '\r';
                break;
            case 't':
                found += '\t';
                break;
            case 'u': {
                std::uint32_t code = hex4(text, at);
                at += 4;
                if (code >= 0xD800 && code < 0xDC00 && at + 1 < text.size() && text[at] == '\\' &&
                    text[at + 1] == 'u') {
                    std::uint32_t low = hex4(text, at + 2);
                    at += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(found, code);
                break;
            }
            default:
                found += escaped;
        }
    }
    ++at;
    return found;
}

// A list place as a path names it: "[2]".
std::string list_place(std::size_t index) {
    std::string place(1, '[');
    place.append(std::to_string(index));
    place.push_back(']');
    return place;
}

// The path to a value that opens inside `around` (nothing around: the top).
std::vector<std::string> path_inside(const std::vector<open_value>& open,
                                     const std::vector<json_member_place>& places) {
    if (open.empty())
        return {};
    const open_value& around = open.back();
    std::vector<std::string> path = around.path;
    if (around.object)
        path.push_back(around.last_member == no_object ? "" : places[around.last_member].key);
    else
        path.push_back(list_place(around.index));
    return path;
}

}  // namespace

std::vector<json_member_place> json_member_places(std::string_view text) {
    std::vector<json_member_place> places;
    std::vector<open_value> open;
    std::size_t objects = 0;
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        char c = text[at];
        if (c == '"') {
            std::size_t start_line = line;
            std::string found = read_string(text, at);
            if (!open.empty() && open.back().object && open.back().awaiting_key) {
                open_value& object = open.back();
                object.awaiting_key = false;
                object.last_member = places.size();
                places.push_back(
                    {object.number, object.path, std::move(found), start_line, no_object});
            }
            continue;
        }
        if (c == '\n') {
            ++line;
        } else if (c == '{' || c == '[') {
            open_value opened;
            opened.object = c == '{';
            opened.path = path_inside(open, places);
            if (opened.object) {
                opened.number = objects++;
                opened.awaiting_key = true;
                if (!open.empty() && open.back().object && open.back().last_member != no_object)
                    places[open.back().last_member].value_object = opened.number;
            }
            open.push_back(std::move(opened));
        } else if (c == '}' || c == ']') {
            if (!open.empty())
                open.pop_back();
        } else if (c == ',' && !open.empty()) {
            if (open.back().object)
                open.back().awaiting_key = true;
            else
                ++open.back().index;
        }
        ++at;
    }
    return places;
}

}  // namespace tvdispo
