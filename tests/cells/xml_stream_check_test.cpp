#include "cells/xml_stream_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fatal_message.h"

namespace tvdispo::detail {
namespace {

using testing::fatal_message;
using ::testing::HasSubstr;

struct xml_case {
    std::string xml;
    std::string fault;  // "" for a sound part
};

// Sound parts, and what a write cut short or a lost piece of a sheet leaves.
std::vector<xml_case> xml_cases() {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    return {
        {head + "<a><b x=\"1\" y='2'/>t &amp; &#13; &#x1F;<c></c></a>\n", ""},
        {"<x:a xmlns:x=\"u\"><!-- note --><![CDATA[<raw>]]><?pi data?></x:a>", ""},
        {head + "<a><!-- x < y --><b/></a><!-- after -->", ""},
        {head + "<a><b x=\"1\"", "offset 50: the text ends inside a tag"},
        {head + "<a><b x=\"1", "an attribute value that is never closed"},
        {head + "<a><b>text", "the text ends with 2 elements open (the innermost <b>)"},
        {head + "<a><b></a>", "an end tag that matches no open element"},
        {head + "<a><b x=1/></a>", "an attribute value without quotes"},
        {head + "<a><b x/></a>", "an attribute without '=' and a value"},
        {head + "<a>a & b</a>", "a '&' that begins no reference"},
        {head + "<a x=\"<\"/>", "a '<' in an attribute value"},
        {head + "<a/><b/>", "a second root element"},
        {head + "<a/>tail", "text outside the root element"},
        {head + "<!DOCTYPE a><a/>", "a declaration that a part may not hold"},
        {head, "no root element"},
        {head + "<a><!-- open</a>", "markup that is never closed"},
        {head + "<a></a", "an end tag that is not closed"},
        {head + "<a>< b/></a>", "a name was expected"},
    };
}

// What a write cut short or a lost piece of a sheet leaves is refused, with
// the offset of the fault; sound parts pass and give their start tags.
TEST(XmlStreamCheck, RefusesWhatALostWriteLeavesAndPassesSoundParts) {
    for (const xml_case& each : xml_cases()) {
        std::vector<std::string> starts;
        std::string message = fatal_message([&] {
            xml_stream_check(
                each.xml, "book.xlsx: part",
                [&](std::string_view name, std::string_view) { starts.emplace_back(name); });
            throw fatal_error("sound");
        });
        if (each.fault.empty()) {
            EXPECT_EQ(message, "sound") << each.xml;
            EXPECT_FALSE(starts.empty()) << each.xml;
        } else {
            EXPECT_THAT(message, HasSubstr("book.xlsx: part: malformed XML at offset "))
                << each.xml;
            EXPECT_THAT(message, HasSubstr(each.fault)) << each.xml;
        }
    }
}

// The handler hears every start tag once, in document order, with the
// attribute text as it stands between the name and the ">" or "/>".
TEST(XmlStreamCheck, GivesEachStartTagWithItsAttributeText) {
    std::vector<std::string> starts;
    xml_stream_check("<x:a k='v'><b x=\"1\" y='2' /><!-- <no/> --><c>t</c></x:a>", "part",
                     [&](std::string_view name, std::string_view attributes) {
                         starts.push_back(std::string(name) + "|" + std::string(attributes));
                     });
    EXPECT_EQ(starts, (std::vector<std::string>{"x:a| k='v'", "b| x=\"1\" y='2' ", "c|"}));
}

// A part's bytes given as they are inflated, `piece` more at each wait.
struct arriving_bytes {
    std::size_t size;
    std::size_t piece;
    std::size_t ready = 0;
};

xml_arrival next_piece(void* context, std::size_t seen) {
    arriving_bytes& bytes = *static_cast<arriving_bytes*>(context);
    bytes.ready = std::min(bytes.size, std::max(bytes.ready, seen) + bytes.piece);
    return xml_arrival{bytes.ready, bytes.ready == bytes.size};
}

void remember_start(void* context, std::string_view name, std::string_view attributes) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + "|" +
                                                               std::string(attributes));
}

// Checked while its bytes arrive, in pieces that end anywhere (inside a
// name, a reference, a comment), a part gives the same start tags and the
// same fault, at the same offset, as checked whole.
TEST(XmlStreamCheck, ChecksAnArrivingPartAsTheWholePart) {
    for (const xml_case& each : xml_cases()) {
        std::vector<std::string> whole_starts;
        std::string whole = fatal_message([&] {
            xml_stream_check(each.xml, "p", remember_start, &whole_starts);
            throw fatal_error("sound");
        });
        for (std::size_t piece : {1u, 2u, 7u, 1000u}) {
            std::vector<std::string> starts;
            arriving_bytes bytes{each.xml.size(), piece};
            std::string arriving = fatal_message([&] {
                xml_stream_check_arriving(each.xml, "p", remember_start, &starts, next_piece,
                                          &bytes);
                throw fatal_error("sound");
            });
            EXPECT_EQ(arriving, whole) << each.xml << " in pieces of " << piece;
            EXPECT_EQ(starts, whole_starts) << each.xml << " in pieces of " << piece;
        }
    }
}

TEST(XmlStreamCheck, FindsAnAttributeByItsWholeName) {
    EXPECT_EQ(xml_stream_attribute(" spans=\"1:3\" r=\"12\" s = '4'", "r"), "12");
    EXPECT_EQ(xml_stream_attribute(" spans=\"1:3\" r=\"12\" s = '4'", "s"), "4");
    EXPECT_EQ(xml_stream_attribute(" rr=\"9\"", "r"), "");
    EXPECT_EQ(xml_stream_attribute("", "r"), "");
}

}  // namespace
}  // namespace tvdispo::detail
