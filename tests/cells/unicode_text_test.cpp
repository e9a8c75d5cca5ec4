#include "cells/unicode_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tvdispo {
namespace {

struct text_case {
    std::string in;
    std::string out;
};

TEST(TrimUnicode, RemovesUnicodeWhiteSpaceFromBothEndsOnly) {
    const std::vector<text_case> cases = {
        {"  News  ", "News"},
        {"\t\r\n News \n", "News"},
        {"\u00a0News\u00a0", "News"},              // no-break space
        {"\u2003\u3000News\u2028\u205f", "News"},  // em space, ideographic space, line separator
        {"\u0085News\u000b\u000c", "News"},        // next line, vertical tab, form feed
        {"Late  Night\u00a0Show", "Late  Night\u00a0Show"},
        {"\u200bNews\u200b", "\u200bNews\u200b"},  // zero-width space is no white space
        {"\ufeffNews", "\ufeffNews"},              // nor is the byte order mark
        {"   ", ""},
        {"\u00a0", ""},
        {"", ""},
        {"\xff News \xfe", "\xff News \xfe"},  // ill-formed bytes are kept and stop the trim
        {" \xc3 ", "\xc3"},                    // a lone lead byte between blanks
        {" \xe2\x80 ", "\xe2\x80"},            // a cut-off three-byte sequence
    };
    for (const text_case& test : cases)
        EXPECT_EQ(trim_unicode(test.in), test.out) << test.in;
}

TEST(LowerUnicode, FullCaseMappingInTheRootLocale) {
    const std::vector<text_case> cases = {
        {"NEWS", "news"},
        {"None", "none"},
        {"ČAS ŽIVOTA", "čas života"},
        {"ÀÉÎÕÜ", "àéîõü"},
        {"ΟΔΟΣ", "οδος"},       // final sigma
        {"I", "i"},             // no Turkish dotless i in the root locale
        {"\u0130", "i\u0307"},  // capital I with dot: i and a combining dot
        {"24", "24"},
        {"", ""},
        {"A\xff"
         "B",
         "a\ufffd"
         "b"},  // ill-formed bytes become U+FFFD
    };
    for (const text_case& test : cases)
        EXPECT_EQ(lower_unicode(test.in), test.out) << test.in;
}

TEST(UpperUnicode, FullCaseMappingInTheRootLocale) {
    const std::vector<text_case> cases = {
        {"alpha ", "ALPHA "}, {"straße", "STRASSE"},  {"ǆ", "Ǆ"}, {"ﬁ", "FI"}, {"čas", "ČAS"},
        {"i", "I"},           {"\xe2\x80", "\ufffd"},
    };
    for (const text_case& test : cases)
        EXPECT_EQ(upper_unicode(test.in), test.out) << test.in;
}

TEST(ValidUtf8, ReplacesOnlyIllFormedSequences) {
    const std::vector<text_case> cases = {
        {"plain", "plain"},
        {"čas \u00a0 \U0001F600", "čas \u00a0 \U0001F600"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xff", "\ufffd"},
        {"a\xc3", "a\ufffd"},
        {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},  // an encoded surrogate
        {"\xc0\xaf", "\ufffd\ufffd"},            // an overlong slash
    };
    for (const text_case& test : cases)
        EXPECT_EQ(valid_utf8(test.in), test.out) << test.in;
}

// What a terminal would obey is shown as an escape; what is not UTF-8 is
// replaced; tabs, line feeds and every other character stay as they are.
TEST(PrintableText, EscapesControlsAndReplacesIllFormedBytes) {
    const std::vector<text_case> cases = {
        {"plain\tline\n", "plain\tline\n"},
        {"\u0160port \U0001F600", "\u0160port \U0001F600"},
        {"TV\x1b]0;title\x07One", "TV\\x1B]0;title\\x07One"},
        {"a\rb\x7f", "a\\x0Db\\x7F"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xc2\x9b"
         "31m",
         "\\u009B31m"},  // the one-byte CSI, as UTF-8
        {"a\xff"
         "b\xc3",
         "a\ufffdb\ufffd"},
    };
    for (const text_case& test : cases)
        EXPECT_EQ(printable_text(test.in), test.out) << test.in;
}

// Counted as a spreadsheet counts a cell's characters (UTF-16 units), and
// cut only between characters.
TEST(Utf16Prefix, CutsBetweenCharactersWithinTheUnits) {
    struct cut_case {
        std::string text;
        std::size_t units;
        std::string prefix;
    };
    const std::vector<cut_case> cases = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"\u0160port", 1, "\u0160"},  // two bytes, one unit
        {"a\U0001F600b", 2, "a"},     // the emoji takes two units
        {"a\U0001F600b", 3, "a\U0001F600"},
        {"a\xff"
         "b",
         2, "a\xff"},  // an ill-formed byte is one U+FFFD
        {"", 0, ""},
    };
    for (const cut_case& test : cases) {
        EXPECT_EQ(utf16_prefix(test.text, test.units), test.prefix) << test.text << test.units;
    }
    EXPECT_EQ(utf16_length("a\U0001F600\u0160\xff"), 5u);
}

}  // namespace
}  // namespace tvdispo
