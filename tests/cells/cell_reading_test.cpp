#include "cells/cell_reading.h"

#include <gtest/gtest.h>

#include "cells/xml_part.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {
namespace {

// A workbook's tables made by hand, so that decoding is tested apart from the
// parsers of the shared strings and styles parts.
struct tables {
    shared_strings strings;
    styles style_table;
    std::string file = "plan.xlsx";
    std::string sheet_name = "Plan";
    tables() {
        strings.texts = {"alpha", " "};
        style_table.cell_formats = {{0, false, ""}, {14, true, ""}, {0, false, "FFFFFF00"}};
    }
    cell_source source(bool editing, bool date1904 = false) const {
        return cell_source{strings, style_table, date1904, editing, file, sheet_name};
    }
};

struct decoded {
    value_kind kind;
    std::string text;  // cell_text of the value
};

decoded decode(const std::string& cell_xml, const cell_source& source) {
    pugi::xml_document document;
    xml_part_parse(document, cell_xml, "test");
    value v = cell_read_value(source, document.document_element(), 2, 3);
    return {v.kind, cell_text(v)};
}

TEST(CellReading, DecodesEveryTypeForCachedValuesAndForEditing) {
    struct reading {
        const char* xml;
        value_kind cached_kind;
        const char* cached_text;
        value_kind editing_kind;
        const char* editing_text;
    };
    using k = value_kind;
    const reading cases[] = {
        {"<c t='s'><v>0</v></c>", k::text, "alpha", k::text, "alpha"},
        {"<c t='s'><v>1</v></c>", k::text, " ", k::text, " "},
        {"<c><v>5</v></c>", k::number, "5", k::number, "5"},
        {"<c t='n'><v>5.0</v></c>", k::number, "5", k::number, "5"},
        {"<c><v>2.5</v></c>", k::number, "2.5", k::number, "2.5"},
        {"<c s='2'><v>-12</v></c>", k::number, "-12", k::number, "-12"},
        {"<c s=''><v>7</v></c>", k::number, "7", k::number, "7"},
        {"<c s='1'><v>45000.5</v></c>", k::date, "2023-03-15 12:00:00", k::date,
         "2023-03-15 12:00:00"},
        {"<c s='1'><v>0.854166666666667</v></c>", k::date, "20:30:00", k::date, "20:30:00"},
        {"<c t='str'><f>A1&amp;\"\"</f><v></v></c>", k::text, "", k::other, "=A1&\"\""},
        {"<c t='str'><f>B1</f><v>a_x000D_b</v></c>", k::text, "a\rb", k::other, "=B1"},
        {"<c><f>1+1</f></c>", k::empty, "None", k::other, "=1+1"},
        {"<c><f>1+4</f><v>5</v></c>", k::number, "5", k::other, "=1+4"},
        {"<c t='e'><f>1/0</f><v>#DIV/0!</v></c>", k::other, "#DIV/0!", k::other, "=1/0"},
        {"<c t='inlineStr'><is><t xml:space='preserve'> x </t></is></c>", k::text, " x ", k::text,
         " x "},
        {"<c t='inlineStr'><is><r><t>a</t></r><r><t>b</t></r><rPh><t>p</t></rPh></is></c>", k::text,
         "ab", k::text, "ab"},
        {"<c t='b'><v>1</v></c>", k::other, "TRUE", k::other, "TRUE"},
        {"<c t='b'><v>0</v></c>", k::other, "FALSE", k::other, "FALSE"},
        {"<c t='e'><v>#N/A</v></c>", k::other, "#N/A", k::other, "#N/A"},
        {"<c t='d'><v>2021-01-01T10:10:10</v></c>", k::date, "2021-01-01 10:10:10", k::date,
         "2021-01-01 10:10:10"},
        {"<c t='d' s='1'><v>PT36H0M0.000S</v></c>", k::date, "1900-01-01 12:00:00", k::date,
         "1900-01-01 12:00:00"},
        {"<c s='2'/>", k::empty, "None", k::empty, "None"},
        {"<c t='s'/>", k::empty, "None", k::empty, "None"},
        {"<c><v></v></c>", k::empty, "None", k::empty, "None"},
        {"<x:c xmlns:x='u' t='s'><x:v>0</x:v></x:c>", k::text, "alpha", k::text, "alpha"},
    };
    tables workbook;
    for (const reading& each : cases) {
        decoded cached = decode(each.xml, workbook.source(false));
        EXPECT_EQ(cached.kind, each.cached_kind) << each.xml;
        EXPECT_EQ(cached.text, each.cached_text) << each.xml;
        decoded editing = decode(each.xml, workbook.source(true));
        EXPECT_EQ(editing.kind, each.editing_kind) << each.xml;
        EXPECT_EQ(editing.text, each.editing_text) << each.xml;
    }
}

TEST(CellReading, DatesFollowTheWorkbooksDateSystem) {
    tables workbook;
    EXPECT_EQ(decode("<c s='1'><v>1</v></c>", workbook.source(false, true)).text,
              "1904-01-02 00:00:00");
    EXPECT_EQ(decode("<c s='1'><v>1</v></c>", workbook.source(false, false)).text,
              "1900-01-01 00:00:00");
}

TEST(CellReading, RefusesWhatCannotBeRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"<c t='s'><v>2</v></c>",
         "shared-string index 2 is past the end of the table (it holds 2)"},
        {"<c t='s'><v>-1</v></c>", "shared-string index \"-1\" is unreadable"},
        {"<c t='s'><v>99999999999999999999999</v></c>", "is unreadable"},
        {"<c s='3'><v>1</v></c>",
         "style index 3 is past the end of the cell formats (there are 3)"},
        {"<c s='x'><v>1</v></c>", "style index \"x\" is unreadable"},
        {"<c><v>abc</v></c>", "number \"abc\" is unreadable"},
        {"<c><v>NaN</v></c>", "number \"NaN\" is unreadable"},
        {"<c t='b'><v>2</v></c>", "truth value \"2\""},
        {"<c t='d'><v>soon</v></c>", "date \"soon\" is not an ISO 8601 date"},
        {"<c t='q'><v>1</v></c>", "cell type \"q\" is unknown"},
    };
    tables workbook;
    for (const auto& [xml, fault] : cases) {
        try {
            decode(xml, workbook.source(false));
            ADD_FAILURE() << "accepted " << xml;
        } catch (const fatal_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("plan.xlsx: sheet 'Plan', cell C2: "), std::string::npos)
                << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message;
        }
    }
}

TEST(CellReading, StyleIndexAsStored) {
    tables workbook;
    pugi::xml_document document;
    xml_part_parse(document, "<r><c s='2'/><c/><c s=''/><c s='9'/></r>", "test");
    pugi::xml_node first = document.document_element().first_child();
    EXPECT_EQ(cell_read_style(workbook.source(false), first, 1, 1), 2);
    EXPECT_EQ(cell_read_style(workbook.source(false), first.next_sibling(), 1, 2), 0);
    EXPECT_EQ(cell_read_style(workbook.source(false), first.next_sibling().next_sibling(), 1, 3),
              0);
    EXPECT_THROW(
        cell_read_style(workbook.source(false), document.document_element().last_child(), 1, 4),
        fatal_error);
}

}  // namespace
}  // namespace tvdispo::detail
