#include "cells/xml_part.h"

#include <gtest/gtest.h>

#include "cells/fatal_error.h"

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

}  // namespace
}  // namespace tvdispo::detail
