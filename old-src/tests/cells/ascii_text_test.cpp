#include "cells/ascii_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tvdispo::detail {
namespace {

// Only ASCII letters fold: bytes of other scripts (here the UTF-8 of "Ä" and
// "ä") stay as they are, so they never compare equal across case.
TEST(AsciiText, CaseFoldsOnlyAsciiLetters) {
    struct fold_case {
        std::string_view left, right;
        bool equal;
    };
    const fold_case cases[] = {
        {"External", "external", true},
        {"UTF-8", "utf-8", true},
        {"", "", true},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"\xC3\x84", "\xC3\xA4", false},
        {"[", "{", false},
        {"@", "`", false},
    };
    for (const fold_case& each : cases) {
        EXPECT_EQ(equal_ignoring_ascii_case(each.left, each.right), each.equal)
            << each.left << " / " << each.right;
    }
    EXPECT_TRUE(starts_with_ignoring_ascii_case("AM/PM h:mm", "am/pm"));
    EXPECT_TRUE(starts_with_ignoring_ascii_case("a/p", "A/P"));
    EXPECT_FALSE(starts_with_ignoring_ascii_case("a/", "a/p"));
    EXPECT_FALSE(starts_with_ignoring_ascii_case("xam/pm", "am/pm"));
}

// Only the four blanks of XML are trimmed; a no-break space is content.
TEST(AsciiText, TrimsXmlBlanksAtBothEnds) {
    EXPECT_EQ(trim_xml_blanks(" \t\r\n12 \n"), "12");
    EXPECT_EQ(trim_xml_blanks("1 2"), "1 2");
    EXPECT_EQ(trim_xml_blanks(" \t\r\n"), "");
    EXPECT_EQ(trim_xml_blanks(""), "");
    EXPECT_EQ(trim_xml_blanks("\xC2\xA0"
                              "5"),
              "\xC2\xA0"
              "5");
    EXPECT_EQ(trim_xml_blanks("\v5\f"), "\v5\f");
}

}  // namespace
}  // namespace tvdispo::detail
