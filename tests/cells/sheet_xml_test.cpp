#include "cells/sheet_xml.h"

#include <gtest/gtest.h>

#include "errors/fatal_error.h"

namespace tvdispo::detail {
namespace {

const char* const worksheet_start =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

std::string worksheet(const std::string& inside) {
    return std::string(worksheet_start) + inside + "</worksheet>";
}

// The stored cells as "A1=text of v" in index order.
std::string index_text(const sheet_xml& sheet) {
    std::string out;
    for (const auto& [row, entry] : sheet.rows) {
        for (const auto& [column, cell] : entry.cells) {
            out += std::to_string(row) + "," + std::to_string(column) + "=" +
                   cell.child("v").text().get() + " ";
        }
    }
    return out;
}

TEST(SheetXml, RowsAndCellsWithoutReferencesFollowThePreviousOne) {
    auto sheet = sheet_xml_parse(
        worksheet("<sheetData><row><c><v>a</v></c><c r=\"C1\"><v>b</v></c><c><v>c</v></c></row>"
                  "<row r=\"5\"><c><v>d</v></c></row><row><c r=\"B6\"><v>e</v></c></row>"
                  "</sheetData>"),
        "book.xlsx: sheet 'S'");
    EXPECT_EQ(index_text(*sheet), "1,1=a 1,3=b 1,4=c 5,1=d 6,2=e ");
    EXPECT_FALSE(sheet->out_of_order);
}

TEST(SheetXml, IndexesDisorderWhereTheReferencesPutIt) {
    auto sheet = sheet_xml_parse(
        worksheet("<sheetData><row r=\"3\"><c r=\"B3\"><v>b3</v></c><c r=\"A3\"><v>a3</v></c></row>"
                  "<row r=\"1\"><c r=\"A1\"><v>first</v></c><c r=\"A2\"><v>a2</v></c></row>"
                  "<row r=\"1\"><c r=\"A1\"><v>second</v></c></row></sheetData>"),
        "book.xlsx: sheet 'S'");
    EXPECT_EQ(index_text(*sheet), "1,1=second 2,1=a2 3,1=a3 3,2=b3 ");
    EXPECT_TRUE(sheet->out_of_order);
    EXPECT_EQ(sheet_xml_serialize(*sheet),
              worksheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>second</v></c></row>"
                        "<row r=\"2\"><c r=\"A2\"><v>a2</v></c></row>"
                        "<row r=\"3\"><c r=\"A3\"><v>a3</v></c><c r=\"B3\"><v>b3</v></c></row>"
                        "</sheetData>"));
}

// Comments and processing instructions go along with the row or cell they
// stand before when the sheet is put in order; those after the last one stay last.
TEST(SheetXml, PutsNotesInOrderWithTheirRowsAndCells) {
    auto sheet = sheet_xml_parse(
        worksheet("<sheetData><!--row 2--><row r=\"2\"><!--B2--><c r=\"B2\"/><?a A2?>"
                  "<c r=\"A2\"/><!--cells end--><extLst/></row><!--row 1--><row r=\"1\"/>"
                  "<!--rows end--></sheetData>"),
        "book.xlsx: sheet 'S'");
    EXPECT_EQ(sheet_xml_serialize(*sheet),
              worksheet("<sheetData><!--row 1--><row r=\"1\"/><!--row 2--><row r=\"2\"><?a A2?>"
                        "<c r=\"A2\"/><!--B2--><c r=\"B2\"/><!--cells end--><extLst/></row>"
                        "<!--rows end--></sheetData>"));
}

TEST(SheetXml, RefusesReferencesOutsideTheFormat) {
    const std::pair<const char*, const char*> cases[] = {
        {"<row r=\"0\"/>", "row reference \"0\""},
        {"<row r=\"1048577\"/>", "row reference \"1048577\""},
        {"<row r=\"x\"/>", "row reference \"x\""},
        {"<row r=\"1\"><c r=\"XFE1\"/></row>", "cell reference \"XFE1\""},
        {"<row r=\"1\"><c r=\"A0\"/></row>", "cell reference \"A0\""},
        {"<row r=\"1\"><c r=\"1A\"/></row>", "cell reference \"1A\""},
        {"<row r=\"1048576\"/><row/>", "row reference"},
        {"<row r=\"1\"><c r=\"XFD1\"/><c/></row>", "cell reference"},
    };
    for (const auto& [rows, fault] : cases) {
        try {
            sheet_xml_parse(worksheet(std::string("<sheetData>") + rows + "</sheetData>"),
                            "book.xlsx: sheet 'Plan' (xl/worksheets/sheet1.xml)");
            ADD_FAILURE() << "accepted " << rows;
        } catch (const fatal_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("book.xlsx: sheet 'Plan' (xl/worksheets/sheet1.xml)"),
                      std::string::npos);
            EXPECT_NE(message.find(fault), std::string::npos) << message;
        }
    }
}

TEST(SheetXml, InsertsRowsAndCellsInOrder) {
    auto sheet = sheet_xml_parse(
        worksheet("<dimension ref=\"B2:C3\"/><sheetData><row r=\"2\" spans=\"2:3\"><c r=\"B2\"/>"
                  "<c r=\"C2\"/></row><row r=\"5\"><c r=\"C5\"/><extLst/></row></sheetData>"),
        "s");
    sheet_xml_insert_cell(*sheet, 2, 1);
    sheet_xml_insert_cell(*sheet, 2, 4);
    sheet_xml_insert_cell(*sheet, 2, 3);  // stored: the same element
    sheet_xml_insert_cell(*sheet, 1, 5);
    sheet_xml_insert_cell(*sheet, 3, 2);
    sheet_xml_insert_cell(*sheet, 5, 6);
    sheet_xml_insert_cell(*sheet, 9, 1);
    EXPECT_EQ(
        sheet_xml_serialize(*sheet),
        worksheet(
            "<dimension ref=\"A1:F9\"/><sheetData><row r=\"1\"><c r=\"E1\"/></row>"
            "<row r=\"2\" spans=\"1:4\"><c r=\"A2\"/><c r=\"B2\"/><c r=\"C2\"/><c r=\"D2\"/></row>"
            "<row r=\"3\"><c r=\"B3\"/></row>"
            "<row r=\"5\"><c r=\"C5\"/><c r=\"F5\"/><extLst/></row>"
            "<row r=\"9\"><c r=\"A9\"/></row></sheetData>"));
    EXPECT_EQ(sheet_xml_find_cell(*sheet, 5, 6).attribute("r").value(), std::string("F5"));
    EXPECT_FALSE(sheet_xml_find_cell(*sheet, 5, 5));
}

// Lookups step from the row found last; in any order, and with rows made
// between them, they find what the map holds.
TEST(SheetXml, LookupsInAnyOrderFindTheirRows) {
    auto sheet =
        sheet_xml_parse(worksheet("<sheetData><row r=\"2\"><c r=\"A2\"><v>a</v></c></row>"
                                  "<row r=\"4\"><c r=\"A4\"><v>b</v></c></row>"
                                  "<row r=\"9\"><c r=\"B9\"><v>c</v></c></row></sheetData>"),
                        "s");
    auto text_at = [&](std::int64_t row, std::int64_t column) -> std::string {
        pugi::xml_node cell = sheet_xml_find_cell(*sheet, row, column);
        return cell ? cell.child("v").text().get() : "-";
    };
    auto row_from = [&](std::int64_t row) {
        auto found = sheet_xml_row_from(*sheet, row);
        return found == sheet->rows.end() ? std::int64_t{0} : found->first;
    };
    EXPECT_EQ(text_at(9, 2), "c");
    EXPECT_EQ(text_at(2, 1), "a");
    EXPECT_EQ(text_at(3, 1), "-");
    EXPECT_EQ(row_from(3), 4);
    EXPECT_EQ(row_from(5), 9);
    EXPECT_EQ(row_from(10), 0);
    EXPECT_EQ(row_from(1), 2);
    sheet_xml_insert_cell(*sheet, 3, 1).append_child("v").text() = "new";
    EXPECT_EQ(row_from(3), 3);
    EXPECT_EQ(text_at(3, 1), "new");
    EXPECT_EQ(row_from(2), 2);
    EXPECT_EQ(row_from(3), 3);
    EXPECT_EQ(text_at(4, 1), "b");
    sheet_xml_insert_cell(*sheet, 6, 1).append_child("v").text() = "later";
    EXPECT_EQ(row_from(5), 6);
    EXPECT_EQ(text_at(9, 2), "c");
    EXPECT_EQ(text_at(6, 1), "later");
}

TEST(SheetXml, NewElementsTakeTheNamespacePrefix) {
    auto sheet = sheet_xml_parse(
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<x:sheetData/></x:worksheet>",
        "s");
    sheet_xml_insert_cell(*sheet, 1, 1);
    EXPECT_EQ(sheet_xml_serialize(*sheet),
              "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\"/></x:row></x:sheetData></x:worksheet>");
}

TEST(SheetXml, MakesTheCellTableWhereTheSchemaPutsIt) {
    auto sheet = sheet_xml_parse(worksheet("<sheetViews/><cols/><pageMargins/>"), "s");
    sheet_xml_insert_cell(*sheet, 2, 2);
    EXPECT_EQ(
        sheet_xml_serialize(*sheet),
        worksheet("<sheetViews/><cols/><sheetData><row r=\"2\"><c r=\"B2\"/></row></sheetData>"
                  "<pageMargins/>"));
}

TEST(SheetXml, PositionsShowTheirRowsOrColumnsStyle) {
    auto sheet = sheet_xml_parse(
        worksheet(
            "<cols><col min=\"2\" max=\"3\" style=\"4\"/><col min=\"5\" max=\"5\" width=\"9\"/>"
            "</cols><sheetData><row r=\"1\" s=\"7\" customFormat=\"1\"/><row r=\"2\" s=\"8\"/>"
            "</sheetData>"),
        "s");
    EXPECT_EQ(sheet_xml_position_style(*sheet, 1, 1), 7);
    EXPECT_EQ(sheet_xml_position_style(*sheet, 1, 2), 7);
    EXPECT_EQ(sheet_xml_position_style(*sheet, 2, 1), 0);  // no customFormat: s is not applied
    EXPECT_EQ(sheet_xml_position_style(*sheet, 2, 3), 4);
    EXPECT_EQ(sheet_xml_position_style(*sheet, 3, 4), 0);
    EXPECT_EQ(sheet_xml_position_style(*sheet, 3, 5), 0);
}

TEST(SheetXml, UntouchedMarkupSerialisesAsParsed) {
    std::string xml = worksheet(
        "<sheetData><row r=\"1\" spans=\"1:2\" x14ac:dyDescent=\"0.25\" xmlns:x14ac=\"u\">"
        "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><f>A1</f><v> </v></c></row></sheetData>"
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>");
    auto sheet = sheet_xml_parse(xml, "s");
    EXPECT_EQ(sheet_xml_serialize(*sheet), xml);
}

}  // namespace
}  // namespace tvdispo::detail
