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
            EXPECT_NE(std::string(error.what()).find("book.xlsx: xl/workbook.xml"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(each.message_part), std::string::npos)
                << error.what();
        }
    }
}

TEST(XmlPart, SerialisesUnchangedMarkup) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"u\" xmlns:r=\"v\"><sheetData><row r=\"1\"><c r=\"A1\" s=\"3\"><v>1</v></c>"
        "</row></sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B2\"/></mergeCells></worksheet>";
    pugi::xml_document document;
    xml_part_parse(document, xml, "part");
    std::string without_line_break = xml;
    without_line_break.erase(without_line_break.find('\n'), 1);  // outside the markup
    EXPECT_EQ(xml_part_serialize(document), without_line_break);
}

}  // namespace
}  // namespace tvdispo::detail
