#pragma once
// Unicode text helpers over UTF-8 strings (ICU underneath).
//
// Cell texts come from files that nobody checked, so any of them may hold
// bytes that are not well-formed UTF-8. Trimming leaves such bytes as they
// are; the case mappings and valid_utf8 turn each ill-formed sequence into
// U+FFFD, so that what they give is always well-formed.

#include <string>
#include <string_view>

namespace tvdispo {

// Removes Unicode white space (the no-break space included) from both ends.
// The bytes between stay untouched.
std::string trim_unicode(std::string_view text);

// The full Unicode lower-case and upper-case mappings (ß -> SS), in the
// language-neutral (root) locale.
std::string lower_unicode(std::string_view text);
std::string upper_unicode(std::string_view text);

// `text` with every ill-formed UTF-8 sequence replaced by U+FFFD; well-formed
// text comes back unchanged.
std::string valid_utf8(std::string_view text);

// The offset of the first byte that starts an ill-formed UTF-8 sequence, or
// npos when `text` is well-formed UTF-8 throughout.
std::size_t ill_formed_utf8_offset(std::string_view text);

// `text` made safe to show on a terminal: every ill-formed UTF-8 sequence
// replaced by U+FFFD, and every control character but tab and line feed
// (C0, DEL and C1, which a terminal would obey: ESC, BEL, CSI) shown as an
// escape, "\x1B" or "\u009B". Text without them comes back unchanged.
std::string printable_text(std::string_view text);

// The length of `text` in UTF-16 code units, as a spreadsheet counts the
// characters of a cell (an ill-formed sequence counts as one U+FFFD).
std::size_t utf16_length(std::string_view text);

// The longest start of `text` that takes at most `units` UTF-16 code units,
// cut between two characters (never inside one); `text` itself when it fits.
std::string utf16_prefix(std::string_view text, std::size_t units);

}  // namespace tvdispo
