#include "cells/xml_scan.h"

#include <algorithm>

namespace tvdispo::detail {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::uint32_t past_last_character = 0x110000;

// True when the units from `at` on spell the ASCII text `ascii`.
template <typename units>
bool spells(const units& text, std::size_t at, std::string_view ascii) {
    if (at + ascii.size() > text.size())
        return false;
    for (std::size_t k = 0; k < ascii.size(); ++k) {
        if (text[at + k] != static_cast<unsigned char>(ascii[k]))
            return false;
    }
    return true;
}

// A text of one-byte code units (UTF-8, Latin-1): every character that
// matters here is ASCII, so bytes are compared as they are.
struct byte_units {
    std::string_view bytes;
    static constexpr std::size_t width = 1;
    std::size_t size() const { return bytes.size(); }
    std::uint32_t operator[](std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
    std::size_t find(std::string_view ascii, std::size_t from) const {
        return bytes.find(ascii, from);
    }
};

// A text of two- or four-byte code units (UTF-16, UTF-32) in either byte order.
struct wide_units {
    std::string_view bytes;
    std::size_t width = 2;
    bool big_endian = false;
    std::size_t size() const { return bytes.size() / width; }
    std::uint32_t operator[](std::size_t i) const {
        std::uint32_t unit = 0;
        for (std::size_t k = 0; k < width; ++k) {
            std::size_t byte = i * width + (big_endian ? k : width - 1 - k);
            unit = (unit << 8) | static_cast<unsigned char>(bytes[byte]);
        }
        return unit;
    }
    std::size_t find(std::string_view ascii, std::size_t from) const {
        for (std::size_t i = from; i < size(); ++i) {
            if (spells(*this, i, ascii))
                return i;
        }
        return npos;
    }
};

template <typename units>
std::size_t markup_end(const units& text, std::size_t at) {
    auto past = [&](std::string_view closing) {
        std::size_t found = text.find(closing, at);
        return found == npos ? text.size() : found + closing.size();
    };
    if (spells(text, at, "<!--"))
        return past("-->");
    if (spells(text, at, "<![CDATA["))
        return past("]]>");
    if (spells(text, at, "<?"))
        return past("?>");
    if (spells(text, at, "<!"))
        return past(">");
    return 0;
}

// How far the walk over comments, CDATA sections and processing
// instructions has come: what lies before `walked` is known, and the last
// such markup entered ends at `literal_end`.
struct markup_walk {
    std::size_t walked = 0;
    std::size_t literal_end = 0;
};

// Comments, CDATA sections and processing instructions hold no references:
// their "&#0;" is literal. Known only by walking from the start, which is
// done once a reference is found to be forbidden, so never on a sound part;
// the walk goes on from where it stopped (offsets come in order), so even
// a text full of such references costs one walk.
template <typename units>
bool inside_literal_markup(const units& text, std::size_t offset, markup_walk& walk) {
    if (offset < walk.literal_end)
        return true;
    std::size_t i = std::max(walk.walked, walk.literal_end);
    while (i < offset) {
        std::size_t end = text[i] == '<' ? markup_end(text, i) : 0;
        if (end == 0) {
            ++i;
            continue;
        }
        walk.literal_end = end;
        if (offset < end) {
            walk.walked = i;
            return true;
        }
        i = end;
    }
    walk.walked = i;
    return false;
}

// The character of the numeric reference that begins at the "&" at `at`, as
// pugixml decodes one ("&#" digits ";" or "&#x" hex digits ";"), held at
// past_last_character when larger; nullopt when none begins there (pugixml
// keeps such text as it stands).
template <typename units>
std::optional<std::uint32_t> reference_at(const units& text, std::size_t at) {
    std::size_t i = at + 1;
    if (i >= text.size() || text[i] != '#')
        return std::nullopt;
    ++i;
    bool hex = i < text.size() && text[i] == 'x';
    if (hex)
        ++i;
    std::uint32_t code = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        std::uint32_t unit = text[i];
        std::uint32_t digit = 0;
        if (unit >= '0' && unit <= '9') {
            digit = unit - '0';
        } else if (hex && (unit | 0x20) >= 'a' && (unit | 0x20) <= 'f') {
            digit = (unit | 0x20) - 'a' + 10;
        } else {
            break;
        }
        code = std::min(code * (hex ? 16 : 10) + digit, past_last_character);
    }
    if (digits == 0 || i >= text.size() || text[i] != ';')
        return std::nullopt;
    return code;
}

// The fault that the unit at `i` begins, if any.
template <typename units>
std::optional<xml_character_fault> fault_at(const units& text, std::size_t i, markup_walk& walk) {
    std::uint32_t unit = text[i];
    if (unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r')
        return xml_character_fault{i * text.width, unit, false};
    if (unit != '&')
        return std::nullopt;
    std::optional<std::uint32_t> code = reference_at(text, i);
    if (!code || xml_scan_allowed(*code) || inside_literal_markup(text, i, walk))
        return std::nullopt;
    return xml_character_fault{i * text.width, *code, true};
}

template <typename units>
std::optional<xml_character_fault> first_fault(const units& text) {
    markup_walk walk;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::optional<xml_character_fault> fault = fault_at(text, i, walk))
            return fault;
    }
    return std::nullopt;
}

// Sheets run to many megabytes and their text holds few "&" and control
// characters, often none: blocks without either are passed over by a loop
// that the compiler turns into vector instructions.
std::optional<xml_character_fault> first_fault(const byte_units& text) {
    constexpr std::size_t block = 32;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.bytes.data());
    markup_walk walk;
    std::size_t i = 0;
    for (; i + block <= text.size(); i += block) {
        unsigned suspicious = 0;
        for (std::size_t k = 0; k < block; ++k)
            suspicious |= static_cast<unsigned>(bytes[i + k] < 0x20) | (bytes[i + k] == '&');
        if (suspicious == 0)
            continue;
        for (std::size_t k = i; k < i + block; ++k) {
            if (std::optional<xml_character_fault> fault = fault_at(text, k, walk))
                return fault;
        }
    }
    for (; i < text.size(); ++i) {
        if (std::optional<xml_character_fault> fault = fault_at(text, i, walk))
            return fault;
    }
    return std::nullopt;
}

}  // namespace

bool xml_scan_allowed(std::uint32_t code) {
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    return code <= 0xD7FF || (code >= 0xE000 && code <= 0xFFFD) ||
           (code >= 0x10000 && code <= 0x10FFFF);
}

std::optional<xml_character_fault> xml_scan_character_fault(std::string_view xml,
                                                            pugi::xml_encoding encoding) {
    switch (encoding) {
        case pugi::encoding_utf16_le:
            return first_fault(wide_units{xml, 2, false});
        case pugi::encoding_utf16_be:
            return first_fault(wide_units{xml, 2, true});
        case pugi::encoding_utf32_le:
            return first_fault(wide_units{xml, 4, false});
        case pugi::encoding_utf32_be:
            return first_fault(wide_units{xml, 4, true});
        default:
            return first_fault(byte_units{xml});
    }
}

std::size_t xml_scan_markup_end(std::string_view xml, std::size_t at) {
    return markup_end(byte_units{xml}, at);
}

std::string xml_scan_keep_carriage_returns(std::string serialised) {
    if (serialised.find('\r') == npos)
        return serialised;
    std::string kept;
    kept.reserve(serialised.size() + serialised.size() / 16);
    std::string_view text = serialised;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = text.find_first_of("<\r", i);
        if (next == npos) {
            kept.append(text.substr(i));
            break;
        }
        kept.append(text.substr(i, next - i));
        if (text[next] == '\r') {
            kept += "&#13;";
            i = next + 1;
            continue;
        }
        std::size_t end = xml_scan_markup_end(text, next);
        if (end == 0)
            end = next + 1;
        kept.append(text.substr(next, end - next));
        i = end;
    }
    return kept;
}

}  // namespace tvdispo::detail
