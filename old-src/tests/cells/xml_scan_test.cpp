#include "cells/xml_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tvdispo::detail {
namespace {

// The scan passes over blocks of bytes at a time: a fault is found at every
// offset, also where a reference runs across the end of a block, and a
// sound reference across it is no fault.
TEST(XmlScan, FindsAFaultAtEveryOffset) {
    for (std::size_t offset = 0; offset < 100; ++offset) {
        for (const char* fault : {"&#0;", "\x01", "&#x10FFFFF;"}) {
            std::string text = std::string(offset, 'a') + fault + std::string(40, 'b');
            std::optional<xml_character_fault> found =
                xml_scan_character_fault(text, pugi::encoding_utf8);
            ASSERT_TRUE(found) << fault << " at " << offset;
            EXPECT_EQ(found->offset, offset);
        }
        std::string sound =
            std::string(offset, 'a') + "&#x1F600;&amp;\t\r\n" + std::string(40, 'b');
        EXPECT_FALSE(xml_scan_character_fault(sound, pugi::encoding_utf8)) << offset;
    }
}

// References in comments, CDATA and processing instructions are literal;
// one after them is found, and a comment full of them is passed over in
// one walk (a walk from the start for each would take hours).
TEST(XmlScan, PassesOverLiteralMarkup) {
    const std::string text = "<a><!--&#0;--><![CDATA[&#1;]]><?p &#2;?>&#3;</a>";
    std::optional<xml_character_fault> found = xml_scan_character_fault(text, pugi::encoding_utf8);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code, 3u);
    EXPECT_EQ(found->offset, text.find("&#3;"));
    std::string many = "<a><!--";
    for (int i = 0; i < 200000; ++i)
        many += "&#0;";
    many += "--></a>";
    EXPECT_FALSE(xml_scan_character_fault(many, pugi::encoding_utf8));
}

TEST(XmlScan, ReadsWideCodeUnitsInEitherByteOrder) {
    const std::string little(
        "<\0a\0>\0&\0#\0"
        "1\0;\0",
        14);
    const std::string big(
        "\0<\0a\0>\0&\0#\0"
        "1\0;",
        14);
    const std::string wide("<\0\0\0\x01\0\0\0", 8);
    EXPECT_EQ(xml_scan_character_fault(little, pugi::encoding_utf16_le)->offset, 6u);
    EXPECT_EQ(xml_scan_character_fault(big, pugi::encoding_utf16_be)->code, 1u);
    EXPECT_EQ(xml_scan_character_fault(wide, pugi::encoding_utf32_le)->offset, 4u);
    // One-byte reading of UTF-16 text would see its zero bytes as NULs.
    EXPECT_FALSE(xml_scan_character_fault(std::string("<\0a\0/\0>\0", 8), pugi::encoding_utf16_le));
}

// Only carriage returns of text become references; a processing
// instruction holds none, and the text without any is returned unchanged.
TEST(XmlScan, KeepsCarriageReturnsOfTextOnly) {
    EXPECT_EQ(xml_scan_keep_carriage_returns("<a>x\r\ny\r</a>"), "<a>x&#13;\ny&#13;</a>");
    EXPECT_EQ(xml_scan_keep_carriage_returns("<?p a\rb?><a>\r<!--c--></a>"),
              "<?p a\rb?><a>&#13;<!--c--></a>");
    EXPECT_EQ(xml_scan_keep_carriage_returns("<a b=\"&#13;\">x</a>"), "<a b=\"&#13;\">x</a>");
}

}  // namespace
}  // namespace tvdispo::detail
