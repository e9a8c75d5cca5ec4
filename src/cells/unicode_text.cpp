#include "cells/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>

#include "errors/fatal_error.h"

namespace tvdispo {

namespace {

// ICU counts in 32-bit indices; a longer text would be cut short silently.
std::int32_t checked_length(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 4))
        throw fatal_error("a text of " + std::to_string(text.size()) +
                          " bytes is too long to be handled");
    return static_cast<std::int32_t>(text.size());
}

// Ill-formed sequences decode to a negative value and count as no white space.
bool is_white_space(UChar32 character) {
    return character >= 0 && u_isUWhiteSpace(character);
}

// The text in ICU's form (ill-formed UTF-8 reads as U+FFFD).
icu::UnicodeString unicode_from(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), checked_length(text)));
}

// ICU's text back in UTF-8.
std::string utf8_from(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// Whether every sequence of `text` is well-formed UTF-8: a walk over the
// code points, without the round trip through UTF-16.
bool is_valid_utf8(std::string_view text) {
    return ill_formed_utf8_offset(text) == std::string_view::npos;
}

}  // namespace

std::size_t ill_formed_utf8_offset(std::string_view text) {
    const char* bytes = text.data();
    std::int32_t length = checked_length(text);
    for (std::int32_t at = 0; at < length;) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        std::int32_t start = at;
        UChar32 character;
        U8_NEXT(bytes, at, length, character);
        if (character < 0)
            return static_cast<std::size_t>(start);
    }
    return std::string_view::npos;
}

// Walks code points in from both ends, so the middle is copied byte for byte.
std::string trim_unicode(std::string_view text) {
    const char* bytes = text.data();
    std::int32_t length = checked_length(text);
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 character;
        U8_NEXT(bytes, next, length, character);
        if (!is_white_space(character))
            break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 character;
        U8_PREV(bytes, begin, previous, character);
        if (!is_white_space(character))
            break;
        end = previous;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string lower_unicode(std::string_view text) {
    return utf8_from(unicode_from(text).toLower(icu::Locale::getRoot()));
}

std::string upper_unicode(std::string_view text) {
    return utf8_from(unicode_from(text).toUpper(icu::Locale::getRoot()));
}

// The round trip through UTF-16 is where ICU replaces what it cannot decode.
std::string valid_utf8(std::string_view text) {
    if (is_valid_utf8(text))
        return std::string(text);
    return utf8_from(unicode_from(text));
}

namespace {

// True when every byte is printable ASCII, a tab or a line feed: the text of
// nearly every line, which then needs no decoding.
bool plainly_printable(std::string_view text) {
    for (char byte : text) {
        unsigned char code = static_cast<unsigned char>(byte);
        if ((code < 0x20 && byte != '\t' && byte != '\n') || code >= 0x7F)
            return false;
    }
    return true;
}

// The escape for a control character, as text shows it.
std::string control_escape(UChar32 character) {
    const char* digits = "0123456789ABCDEF";
    if (character < 0x80)
        return std::string("\\x") + digits[character >> 4] + digits[character & 15];
    return std::string("\\u00") + digits[character >> 4] + digits[character & 15];
}

}  // namespace

// One walk over the code points, copying each well-formed one as it is.
std::string printable_text(std::string_view text) {
    if (plainly_printable(text))
        return std::string(text);
    const char* bytes = text.data();
    std::int32_t length = checked_length(text);
    std::string shown;
    shown.reserve(text.size());
    for (std::int32_t at = 0; at < length;) {
        std::int32_t next = at;
        UChar32 character;
        U8_NEXT(bytes, next, length, character);
        if (character < 0)
            shown += "\uFFFD";
        else if ((character < 0x20 && character != '\t' && character != '\n') ||
                 (character >= 0x7F && character < 0xA0))
            shown += control_escape(character);
        else
            shown.append(bytes + at, static_cast<std::size_t>(next - at));
        at = next;
    }
    return shown;
}

// A code point past U+FFFF takes two units (a surrogate pair); the rest one.
std::size_t utf16_length(std::string_view text) {
    return static_cast<std::size_t>(unicode_from(text).length());
}

// Walks the code points in UTF-8, so the start is copied byte for byte.
std::string utf16_prefix(std::string_view text, std::size_t units) {
    const char* bytes = text.data();
    std::int32_t length = checked_length(text);
    std::int32_t end = 0;
    std::size_t used = 0;
    while (end < length) {
        std::int32_t next = end;
        UChar32 character;
        U8_NEXT(bytes, next, length, character);
        std::size_t width = character > 0xFFFF ? 2 : 1;
        if (used + width > units)
            break;
        used += width;
        end = next;
    }
    return std::string(text.substr(0, end));
}

}  // namespace tvdispo
