#include "cells/xml_part.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "errors/fatal_error.h"

namespace tvdispo::detail {
namespace {

TEST(XmlPart, KeepsWhiteSpaceOnlyText) {
    pugi::xml_document document;
    xml_part_parse(document, "<x:is xmlns:x='u'><x:t> </x:t></x:is>", "book.xlsx: part");
    pugi::xml_node text = xml_child(document.document_element(), "t");
    EXPECT_STREQ(text.text().get(), " ");
    EXPECT_EQ(xml_local_name(document.document_element()), "is");
}

TEST(XmlPart, SplitsQualifiedNames) {
    EXPECT_EQ(xml_local_part("x:sst"), "sst");
    EXPECT_EQ(xml_prefix("x:sst"), "x:");
    EXPECT_EQ(xml_local_part("sst"), "sst");
    EXPECT_EQ(xml_prefix("sst"), "");
}

// Neighbours of a removed child, the last one included, are all visited.
TEST(XmlPart, RemovesTheChildrenThatMatch) {
    pugi::xml_document document;
    xml_part_parse(document, "<r><a/><b/>text<a/><a/></r>", "part");
    pugi::xml_node root = document.document_element();
    auto is_a = [](const pugi::xml_node& child) { return xml_local_name(child) == "a"; };
    EXPECT_TRUE(xml_remove_children(root, is_a));
    EXPECT_EQ(xml_part_serialize(document), "<r><b/>text</r>");
    EXPECT_FALSE(xml_remove_children(root, is_a));
}

TEST(XmlPart, RefusesFaults) {
    struct fault {
        const char* xml;
        const char* message_part;
    };
    const fault faults[] = {
        {"<a><b></a>", "malformed XML at offset"},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>", "DOCTYPE"},
        {"<!DOCTYPE a [<!ENTITY a 'x'><!ENTITY b '&a;&a;'>]><a>&b;</a>", "DOCTYPE"},
    };
    for (const fault& each : faults) {
        pugi::xml_document document;
        try {
            xml_part_parse(document, each.xml, "book.xlsx: xl/workbook.xml");
            ADD_FAILURE() << "accepted " << each.xml;
        } catch (const fatal_error& error) {
            EXPECT_NE(std::string(error.what()).find("book.xlsx: xl/workbook.xml"),
                      std::string::npos);
            EXPECT_NE(std::string(error.what()).find(each.message_part), std::string::npos)
                << error.what();
        }
    }
}

// A part is known by its root's local name, prefixed or not; another root
// names the part, what it should be, and both roots.
TEST(XmlPart, RootMustBeTheExpectedElement) {
    pugi::xml_document document;
    xml_part_parse(document, "<x:sst xmlns:x='u'/>", "book.xlsx: xl/sharedStrings.xml");
    EXPECT_EQ(xml_part_root(document, "sst", "a shared-strings table", "here"),
              document.document_element());
    xml_part_parse(document, "<x:styleSheet xmlns:x='u'/>", "book.xlsx: xl/sharedStrings.xml");
    std::string message;
    try {
        xml_part_root(document, "sst", "a shared-strings table", "book.xlsx: xl/sharedStrings.xml");
        ADD_FAILURE() << "accepted another root";
    } catch (const fatal_error& error) {
        message = error.what();
    }
    EXPECT_EQ(message,
              "book.xlsx: xl/sharedStrings.xml: is not a shared-strings table (its root element is "
              "<x:styleSheet>, <sst> was expected)");
}

TEST(XmlPart, SerialisesUnchangedMarkup) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"u\" xmlns:r=\"v\"><sheetData><row r=\"1\"><c r=\"A1\" "
        "s=\"3\"><v>1</v></c>"
        "</row></sheetData><mergeCells count=\"1\"><mergeCell "
        "ref=\"A1:B2\"/></mergeCells></worksheet>";
    pugi::xml_document document;
    xml_part_parse(document, xml, "part");
    std::string without_line_break = xml;
    without_line_break.erase(without_line_break.find('\n'), 1);  // outside the markup
    EXPECT_EQ(xml_part_serialize(document), without_line_break);
}

// The message of the fatal error that parsing `xml` raises; empty when it parses.
std::string parse_failure(std::string_view xml) {
    pugi::xml_document document;
    try {
        xml_part_parse(document, xml, "book.xlsx: xl/sharedStrings.xml");
    } catch (const fatal_error& error) {
        return error.what();
    }
    return "";
}

// UTF-16, little-endian with a byte order mark, of ASCII text.
std::string utf16_of(std::string_view ascii) {
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Characters that XML does not allow, as references or raw, make the part
// malformed: pugixml would end the text at a NUL ("Cli&#0;ent" as "Cli")
// and keep the others, which no other reader takes.
TEST(XmlPart, RefusesCharactersThatXmlDoesNotAllow) {
    using namespace std::string_literals;
    struct fault {
        std::string xml;
        const char* named;
    };
    const fault faults[] = {
        {"<t>Cli&#0;ent</t>", "offset 6: a reference to U+0000,"},
        {"<t>&#x1;</t>", "a reference to U+0001,"},
        {"<t>a&#31;</t>", "a reference to U+001F,"},
        {"<t a='&#xD800;'/>", "a reference to U+D800,"},
        {"<t>&#xDFFF;</t>", "a reference to U+DFFF,"},
        {"<t>&#xFFFE;</t>", "a reference to U+FFFE,"},
        {"<t>&#1114112;</t>", "a reference past U+10FFFF"},
        {"<t>&#4294967306;</t>", "a reference past U+10FFFF"},  // a line feed in 32 bits
        {"<t>Cli\x01"
         "ent</t>",
         "offset 6: the control character U+0001,"},
        {"<a><t>Cli\0ent</t></a>"s, "offset 9: the control character U+0000,"},
        {utf16_of("<t>Cli&#0;ent</t>"), "offset 14: a reference to U+0000,"},
        {utf16_of("<t>Cli\x02</t>"), "offset 14: the control character U+0002,"},
    };
    for (const fault& each : faults) {
        std::string message = parse_failure(each.xml);
        EXPECT_NE(message.find("book.xlsx: xl/sharedStrings.xml: malformed XML"), std::string::npos)
            << each.named << ": " << message;
        EXPECT_NE(message.find(each.named), std::string::npos) << message;
    }
}

// What XML allows parses whole; references in comments and CDATA are not
// references, and malformed ones are text (as pugixml reads them).
TEST(XmlPart, AcceptsEveryCharacterThatXmlAllows) {
    const std::pair<const char*, const char*> cases[] = {
        {"<t>&#9;&#xA;&#13;&#x20;&#xD7FF;</t>", "\t\n\r \xED\x9F\xBF"},
        {"<t>&#xE000;&#xFFFD;&#x10000;&#1114111;</t>",
         "\xEE\x80\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"<t><!-- &#0; -->a<![CDATA[&#0;]]></t>", "a&#0;"},
        {"<t>&#;&#x;&#12a;&#X1;</t>", "&#;&#x;&#12a;&#X1;"},
        {"<t>tab\there</t>", "tab\there"},
    };
    for (const auto& [xml, text] : cases) {
        EXPECT_EQ(parse_failure(xml), "") << xml;
        pugi::xml_document document;
        xml_part_parse(document, xml, "part");
        std::string read;
        for (pugi::xml_node child : document.document_element().children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                read += child.value();
        }
        EXPECT_EQ(read, text) << xml;
    }
}

// Saving keeps text as parsed: a carriage return in text becomes a
// reference (a raw one would read as a line end), attribute values keep
// theirs, and comments and processing instructions stay in their places.
TEST(XmlPart, SerialisesTextAsParsed) {
    const std::pair<std::string, std::string> cases[] = {
        {"<v>abc&#13;&#10;def</v>", "<v>abc&#13;\ndef</v>"},
        {"<c a=\"x&#13;&#9;&#10;y\"/>", "<c a=\"x&#13;&#09;&#10;y\"/>"},
        {"<?xml version=\"1.0\"?><?app x?><a><!--c--><b/><?p q\r\nr?></a>",
         "<?xml version=\"1.0\"?><?app x?><a><!--c--><b/><?p q\r\nr?></a>"},
        {"<a><![CDATA[x\r\ny]]></a>", "<a><![CDATA[x\ny]]></a>"},
        {utf16_of("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>&#13;</a>"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>&#13;</a>"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xFC</a>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xBC</a>"},
    };
    for (const auto& [xml, expected] : cases) {
        pugi::xml_document document;
        xml_part_parse(document, xml, "part");
        EXPECT_EQ(xml_part_serialize(document), expected) << xml;
    }
}

}  // namespace
}  // namespace tvdispo::detail
