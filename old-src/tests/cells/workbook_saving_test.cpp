// Saving edited workbooks: lossless, valid, safe; checked with our reader,
// with the format's schema and with LibreOffice.
#include "cells/workbook.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "support/fatal_message.h"
#include "support/openpyxl.h"
#include "support/package_builder.h"
#include "support/schema_check.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"
#include "support/zip_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using testing::temp_folder;

// A one-pixel PNG: the image data deflated as one stored block.
std::string tiny_png() {
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFF;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        return ~crc;
    };
    auto big_endian = [](std::uint32_t number) {
        return std::string{static_cast<char>(number >> 24), static_cast<char>(number >> 16),
                           static_cast<char>(number >> 8), static_cast<char>(number)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return big_endian(static_cast<std::uint32_t>(data.size())) + type + data +
               big_endian(crc32(type + data));
    };
    std::string pixel_row("\0\xff\0\0", 4);  // filter byte, then one red pixel
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : pixel_row) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::string deflated =
        std::string("\x78\x01\x01\x04\x00\xfb\xff", 7) + pixel_row + big_endian((b << 16) | a);
    std::string header = big_endian(1) + big_endian(1) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) +
           chunk("IEND", "");
}

// A blank made by another program, with what common libraries drop: a
// picture, a comment, a data validation, a conditional format, a merged
// range, a defined name, print settings, column widths and frozen panes.
std::string rich_blank(const temp_folder& folder) {
    std::string picture = folder.file("pixel.png");
    testing::write_file(picture, tiny_png());
    std::string path = folder.file("rich.xlsx");
    testing::xlsx_builder builder(path);
    lxw_worksheet* disp = builder.add_sheet("Disp");
    builder.text(disp, 1, 1, "Show");
    builder.text(disp, 1, 2, "Start");
    builder.number(disp, 2, 3, 1);
    builder.formula(disp, 2, 5, "=C2+10", 11);
    worksheet_insert_image(disp, 8, 4, picture.c_str());
    worksheet_write_comment(disp, 0, 0, "the show's name");
    lxw_data_validation validation{};
    validation.validate = LXW_VALIDATION_TYPE_INTEGER;
    validation.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    validation.minimum_number = 1;
    validation.maximum_number = 10;
    worksheet_data_validation_cell(disp, 1, 2, &validation);
    lxw_conditional_format condition{};
    condition.type = LXW_CONDITIONAL_TYPE_CELL;
    condition.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
    condition.value = 5;
    condition.format = builder.format("", 0xFF0000);
    worksheet_conditional_format_cell(disp, 1, 2, &condition);
    worksheet_merge_range(disp, 5, 0, 5, 2, "merged", nullptr);
    workbook_define_name(builder.book(), "Start", "=Disp!$B$1");
    worksheet_set_landscape(disp);
    worksheet_set_column(disp, 0, 0, 25, nullptr);
    worksheet_freeze_panes(disp, 1, 0);
    builder.text(builder.add_sheet("Other"), 1, 1, "untouched");
    builder.close();
    return path;
}

std::vector<std::string> csv_lines(const std::string& csv) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < csv.size();) {
        std::size_t end = csv.find('\n', start);
        if (end == std::string::npos)
            end = csv.size();
        lines.push_back(csv.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// 6 May 2024 as LibreOffice shows a date in its locale's short form, not
// as the serial number 45418 that a lost number format would show.
void expect_shown_as_date(const std::string& shown) {
    EXPECT_NE(shown.find("2024"), std::string::npos) << shown;
    EXPECT_NE(shown, "45418");
}

void expect_counts_right(const std::string& saved) {
    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_string(testing::zip_content(saved, "xl/sharedStrings.xml").c_str()));
    pugi::xml_node table = strings.document_element();
    std::size_t items = std::distance(table.children("si").begin(), table.children("si").end());
    EXPECT_EQ(table.attribute("uniqueCount").as_ullong(), items);
    pugi::xml_document styles;
    ASSERT_TRUE(styles.load_string(testing::zip_content(saved, "xl/styles.xml").c_str()));
    pugi::xml_node formats = styles.document_element().child("cellXfs");
    std::size_t count = std::distance(formats.children("xf").begin(), formats.children("xf").end());
    EXPECT_EQ(formats.attribute("count").as_ullong(), count);
}

TEST(WorkbookSaving, KeepsEverythingTheEditsDidNotTouch) {
    temp_folder folder;
    std::string blank = rich_blank(folder);
    workbook book = open_workbook_for_editing(blank);
    sheet disp = sheet_by_name(book, "Disp");
    EXPECT_EQ(cell_value(cell_at(sheet_by_name(book, "Other"), 1, 1)),
              make_text("untouched"));  // read only
    const std::pair<cell, value> writes[] = {
        {cell_at(disp, 3, 1), make_text("News")},
        {cell_at(disp, 3, 2), make_text("20:30")},
        {cell_at(disp, 2, 4), make_text("A")},
        {cell_at(disp, 4, 7), make_calendar_date({2024, 5, 6})},
    };
    for (auto [target, v] : writes)
        set_cell_value(target, v);
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);

    std::vector<std::string> source_names = testing::zip_names(blank);
    std::vector<std::string> saved_names = testing::zip_names(saved);
    EXPECT_EQ(saved_names, source_names);
    for (const std::string& name : source_names) {
        if (name == "xl/worksheets/sheet1.xml" || name == "xl/sharedStrings.xml" ||
            name == "xl/styles.xml") {
            continue;
        }
        testing::zip_raw_entry before = testing::zip_raw(blank, name);
        testing::zip_raw_entry after = testing::zip_raw(saved, name);
        EXPECT_EQ(after.compressed, before.compressed) << name;
        EXPECT_EQ(after.crc, before.crc) << name;
        EXPECT_EQ(after.method, before.method) << name;
    }
    std::string sheet_part = testing::zip_content(saved, "xl/worksheets/sheet1.xml");
    for (const char* kept :
         {"<dataValidations", "<conditionalFormatting", "<mergeCell ref=\"A6:C6\"",
          "<legacyDrawing", "<drawing", "<pageSetup orientation=\"landscape\"",
          "<col min=\"1\" max=\"1\" width=\"25.7109375\"", "<pane ", "<f>C2+10</f>"}) {
        EXPECT_NE(sheet_part.find(kept), std::string::npos) << kept;
    }
    EXPECT_NE(testing::zip_content(saved, "xl/workbook.xml").find("<definedName name=\"Start\">"),
              std::string::npos);
    expect_counts_right(saved);
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"})
        testing::expect_schema_valid(testing::zip_content(saved, part), part);

    workbook reread = open_workbook_cached(saved);
    sheet reread_disp = sheet_by_name(reread, "Disp");
    EXPECT_EQ(cell_value(cell_at(reread_disp, 3, 1)), make_text("News"));
    EXPECT_EQ(cell_value(cell_at(reread_disp, 2, 4)), make_text("A"));
    EXPECT_EQ(cell_text(cell_value(cell_at(reread_disp, 4, 7))), "2024-05-06 00:00:00");
    EXPECT_EQ(cell_value(cell_at(reread_disp, 2, 5)), make_number(11));
    EXPECT_EQ(cell_value(cell_at(reread_disp, 6, 1)), make_text("merged"));

    TVDISPO_SKIP_WITHOUT_SOFFICE();
    std::string csv =
        testing::read_file(testing::soffice_convert(saved, "csv", folder.path().string()));
    std::vector<std::string> lines = csv_lines(csv);
    ASSERT_GE(lines.size(), 6u) << csv;
    EXPECT_EQ(lines[0], "Show,Start,,,,,");
    EXPECT_EQ(lines[1], ",,1,A,11,,");  // the untouched formula's result
    EXPECT_EQ(lines[2], "News,20:30,,,,,");
    expect_shown_as_date(lines[3].substr(lines[3].rfind(',') + 1));
    EXPECT_EQ(lines[5], "merged,,,,,,");
}

// Rows and cells written in any order are saved in row and column order.
TEST(WorkbookSaving, RowsAndCellsInOrder) {
    temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {{"S", testing::worksheet_xml("<row r=\"5\"><c r=\"C5\"><v>1</v></c></row>")}};
    std::string path = folder.file("order.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_for_editing(path);
    sheet ws = sheet_at(book, 0);
    const std::array<std::pair<int, int>, 8> places = {
        {{9, 2}, {5, 1}, {2, 30}, {5, 27}, {2, 3}, {1048576, 16384}, {5, 4}, {1, 1}}};
    for (auto [row, column] : places) {
        cell target = cell_at(ws, row, column);
        set_cell_value(target, make_number(row));
    }
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);
    std::string xml = testing::zip_content(saved, "xl/worksheets/sheet1.xml");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml.c_str()));
    std::vector<std::string> references;
    for (pugi::xml_node row : document.document_element().child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c"))
            references.push_back(c.attribute("r").value());
    }
    EXPECT_EQ(references, (std::vector<std::string>{"A1", "C2", "AD2", "A5", "C5", "D5", "AA5",
                                                    "B9", "XFD1048576"}));
    testing::expect_schema_valid(xml);
}

// A workbook with neither shared strings nor styles gets both parts,
// registered in the content types and the workbook's relationships.
TEST(WorkbookSaving, RegistersNewParts) {
    temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {
        {"S", testing::worksheet_xml(
                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>inline</t></is></c></row>")}};
    std::string path = folder.file("bare.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_for_editing(path);
    cell text = cell_at(sheet_at(book, 0), 2, 1);
    set_cell_value(text, make_text("shared"));
    cell date = cell_at(sheet_at(book, 0), 2, 2);
    set_cell_value(date, make_calendar_date({2024, 5, 6}));
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);
    std::string types = testing::zip_content(saved, "[Content_Types].xml");
    EXPECT_NE(types.find("PartName=\"/xl/sharedStrings.xml\""), std::string::npos) << types;
    EXPECT_NE(types.find("PartName=\"/xl/styles.xml\""), std::string::npos) << types;
    std::string relationships = testing::zip_content(saved, "xl/_rels/workbook.xml.rels");
    EXPECT_NE(relationships.find("Target=\"sharedStrings.xml\""), std::string::npos);
    EXPECT_NE(relationships.find("Target=\"styles.xml\""), std::string::npos);
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"})
        testing::expect_schema_valid(testing::zip_content(saved, part), part);
    workbook reread = open_workbook_cached(saved);
    EXPECT_EQ(cell_value(cell_at(sheet_at(reread, 0), 1, 1)), make_text("inline"));
    EXPECT_EQ(cell_value(cell_at(sheet_at(reread, 0), 2, 1)), make_text("shared"));
    EXPECT_EQ(cell_text(cell_value(cell_at(sheet_at(reread, 0), 2, 2))), "2024-05-06 00:00:00");
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    std::string csv =
        testing::read_file(testing::soffice_convert(saved, "csv", folder.path().string()));
    std::vector<std::string> lines = csv_lines(csv);
    ASSERT_EQ(lines.size(), 2u) << csv;
    EXPECT_EQ(lines[0], "inline,");
    EXPECT_EQ(lines[1].substr(0, 7), "shared,");
    expect_shown_as_date(lines[1].substr(7));
}

// Results stored with formulas may depend on written cells, so a saved
// workbook asks for a full recalculation on opening; the workbook part keeps
// the rest of what it held.
TEST(WorkbookSaving, AsksForRecalculationOnOpening) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "</sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>"},
        {"<definedNames><definedName name=\"X\">S!$A$1</definedName></definedNames>",
         "</definedNames><calcPr fullCalcOnLoad=\"1\"/></workbook>"},
        {"<calcPr calcId=\"191029\"/>", "<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>"},
        {"<calcPr calcId=\"1\" fullCalcOnLoad=\"0\"/><extLst/>",
         "<calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/><extLst/>"},
    };
    temp_folder folder;
    for (const auto& [after_sheets, expected] : cases) {
        testing::package_parts parts;
        parts.sheets = {{"S", testing::worksheet_xml("")}};
        std::vector<testing::zip_entry> entries = testing::package_entries(parts);
        std::string& workbook_part = entries[2].content;
        ASSERT_EQ(entries[2].name, "xl/workbook.xml");
        workbook_part.insert(workbook_part.find("</workbook>"), after_sheets);
        std::string path = folder.file("book.xlsx");
        testing::zip_write(path, entries);
        workbook book = open_workbook_for_editing(path);
        cell target = cell_at(sheet_at(book, 0), 1, 1);
        set_cell_value(target, make_number(1));
        save_workbook(book, folder.file("saved.xlsx"));
        std::string saved = testing::zip_content(folder.file("saved.xlsx"), "xl/workbook.xml");
        EXPECT_NE(saved.find(expected), std::string::npos) << saved;
        EXPECT_NE(saved.find("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"), std::string::npos);
        testing::expect_schema_valid(saved, saved);
    }
}

// The workbook stays open after saving: later edits go into later saves,
// whatever the path's extension, and the earlier file keeps what it had.
TEST(WorkbookSaving, SavesAgainAndUnderAnyExtension) {
    temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {{"S", testing::worksheet_xml("")}};
    std::string path = folder.file("again.xlsx");
    testing::package_write(path, parts);
    // The source's own bytes, not a second build of the package: a zip built
    // a second later carries another time stamp.
    std::string source_bytes = testing::read_file(path);
    workbook book = open_workbook_for_editing(path);
    cell first = cell_at(sheet_at(book, 0), 1, 1);
    set_cell_value(first, make_text("first"));
    save_workbook(book, folder.file("one.xlsx"));
    cell second = cell_at(sheet_at(book, 0), 1, 2);
    set_cell_value(second, make_text("second"));
    save_workbook(book, folder.file("two.xls"));
    save_workbook(book, folder.file("two.xls"));  // over the file that stands there
    workbook one = open_workbook_cached(folder.file("one.xlsx"));
    EXPECT_EQ(cell_value(cell_at(sheet_at(one, 0), 1, 1)), make_text("first"));
    EXPECT_TRUE(is_empty(cell_value(cell_at(sheet_at(one, 0), 1, 2))));
    workbook two = open_workbook_cached(folder.file("two.xls"));
    EXPECT_EQ(cell_value(cell_at(sheet_at(two, 0), 1, 1)), make_text("first"));
    EXPECT_EQ(cell_value(cell_at(sheet_at(two, 0), 1, 2)), make_text("second"));
    EXPECT_EQ(testing::read_file(path), source_bytes);  // source untouched
}

TEST(WorkbookSaving, RefusesPathsThatCannotBeWritten) {
    temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {{"S", testing::worksheet_xml("")}};
    std::string path = folder.file("book.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_for_editing(path);
    cell target = cell_at(sheet_at(book, 0), 1, 1);
    set_cell_value(target, make_text("x"));
    std::string missing = folder.file("no such folder/out.xlsx");
    std::string message = fatal_message([&] { save_workbook(book, missing); });
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    std::filesystem::create_directory(folder.file("taken.xlsx"));
    message = fatal_message([&] { save_workbook(book, folder.file("taken.xlsx")); });
    EXPECT_NE(message.find(folder.file("taken.xlsx")), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.xlsx")));
    EXPECT_EQ(testing::files_in(folder.path()),
              (std::vector<std::string>{"book.xlsx", "taken.xlsx"}));  // no temporary file stays
}

// The same XML in UTF-16 (little-endian, with a byte order mark), from UTF-8
// text of one- and two-byte characters.
std::string utf16_of(const std::string& utf8) {
    std::string out("\xFF\xFE", 2);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned code = static_cast<unsigned char>(utf8[i]);
        if (code >= 0xC0)
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

// A saved workbook read by openpyxl gives `expected` among its cells.
void expect_openpyxl_reads(const std::string& saved, const std::vector<std::string>& expected) {
    std::vector<std::string> cells = testing::openpyxl_cells(saved);
    for (const std::string& cell : expected)
        EXPECT_NE(std::find(cells.begin(), cells.end(), cell), cells.end()) << cell;
}

// A carriage return stored as a reference (as LibreOffice writes one) is
// text: a raw one would read as a line end, and a CR LF as LF alone. Cells
// untouched, and a text written with one, keep it through saving.
TEST(WorkbookSaving, KeepsCarriageReturnsInText) {
    temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {{"S", testing::worksheet_xml(
                              "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>abc&#13;&#10;def</v></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t>x&#13;y</t></is></c></row>")}};
    parts.shared_strings = testing::shared_strings_xml({"kept"});
    std::string path = folder.file("cr.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_for_editing(path);
    cell written = cell_at(sheet_at(book, 0), 1, 3);
    set_cell_value(written, make_text("new\r\nline"));
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);

    workbook reread = open_workbook_cached(saved);
    sheet ws = sheet_at(reread, 0);
    EXPECT_EQ(cell_value(cell_at(ws, 1, 1)), make_text("abc\r\ndef"));
    EXPECT_EQ(cell_value(cell_at(ws, 1, 2)), make_text("x\ry"));
    EXPECT_EQ(cell_value(cell_at(ws, 1, 3)), make_text("new\r\nline"));
    if (testing::xmllint_path()) {
        for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"})
            EXPECT_EQ(testing::schema_errors(testing::zip_content(saved, part)), "") << part;
    }
    if (std::optional<std::string> missing = testing::openpyxl_missing())
        GTEST_SKIP() << *missing;
    expect_openpyxl_reads(saved,
                          {"S!A1=\"abc\\r\\ndef\"", "S!B1=\"x\\ry\"", "S!C1=\"new\\r\\nline\""});
}

// A sheet and the workbook part in UTF-16 are rewritten (the sheet for its
// new cell, the workbook part for the recalculation flag) in UTF-8, which
// their declarations must then name.
TEST(WorkbookSaving, SavesUtf16PartsUnderTheirEncoding) {
    temp_folder folder;
    testing::package_parts parts;
    parts.sheets = {{"Blatt", testing::worksheet_xml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                                     "<is><t>M\u00fcller</t></is></c></row>")}};
    std::vector<testing::zip_entry> entries = testing::package_entries(parts);
    const std::string declared = "encoding=\"UTF-8\"";
    for (testing::zip_entry& entry : entries) {
        if (entry.name == "xl/workbook.xml" || entry.name == "xl/worksheets/sheet1.xml") {
            entry.content.replace(entry.content.find(declared), declared.size(),
                                  "encoding=\"UTF-16\"");
            entry.content = utf16_of(entry.content);
        }
    }
    std::string path = folder.file("utf16.xlsx");
    testing::zip_write(path, entries);
    workbook book = open_workbook_for_editing(path);
    cell written = cell_at(sheet_by_name(book, "Blatt"), 1, 2);
    set_cell_value(written, make_number(7));
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);

    workbook reread = open_workbook_cached(saved);
    sheet ws = sheet_by_name(reread, "Blatt");
    EXPECT_EQ(cell_value(cell_at(ws, 1, 1)), make_text("M\u00fcller"));
    EXPECT_EQ(cell_value(cell_at(ws, 1, 2)), make_number(7));
    if (testing::xmllint_path()) {
        for (const char* part : {"xl/worksheets/sheet1.xml", "xl/workbook.xml"})
            EXPECT_EQ(testing::schema_errors(testing::zip_content(saved, part)), "") << part;
    }
    if (std::optional<std::string> missing = testing::openpyxl_missing())
        GTEST_SKIP() << *missing;
    expect_openpyxl_reads(saved, {"Blatt!A1=\"M\\u00fcller\"", "Blatt!B1=7"});
}

// Comments and processing instructions of a rewritten part stay where the
// file had them.
TEST(WorkbookSaving, KeepsCommentsAndProcessingInstructions) {
    temp_folder folder;
    testing::package_parts parts;
    std::string sheet_part =
        testing::worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c><!-- after A1 --></row>",
                               "<?form-layout keep=\"1\"?>");
    const std::string root = "<worksheet";
    sheet_part.insert(sheet_part.find(root), "<?mso-application progid=\"Excel.Sheet\"?>");
    sheet_part.insert(sheet_part.find("<sheetData>"), "<!-- form v2 -->");
    parts.sheets = {{"S", sheet_part}};
    std::vector<testing::zip_entry> entries = testing::package_entries(parts);
    ASSERT_EQ(entries[2].name, "xl/workbook.xml");
    entries[2].content.insert(entries[2].content.find("<sheets>"), "<!-- made by hand -->");
    std::string path = folder.file("notes.xlsx");
    testing::zip_write(path, entries);
    workbook book = open_workbook_for_editing(path);
    cell written = cell_at(sheet_at(book, 0), 1, 2);
    set_cell_value(written, make_number(2));
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);

    std::string saved_sheet = testing::zip_content(saved, "xl/worksheets/sheet1.xml");
    for (const char* kept : {"?><?mso-application progid=\"Excel.Sheet\"?><worksheet ",
                             "\"><!-- form v2 --><sheetData>", "<!-- after A1 --></row>",
                             "</sheetData><?form-layout keep=\"1\"?></worksheet>"}) {
        EXPECT_NE(saved_sheet.find(kept), std::string::npos) << kept << " in " << saved_sheet;
    }
    std::string saved_workbook = testing::zip_content(saved, "xl/workbook.xml");
    EXPECT_NE(saved_workbook.find("<!-- made by hand --><sheets>"), std::string::npos)
        << saved_workbook;
    workbook reread = open_workbook_cached(saved);
    EXPECT_EQ(cell_value(cell_at(sheet_at(reread, 0), 1, 2)), make_number(2));
    if (testing::xmllint_path()) {
        EXPECT_EQ(testing::schema_errors(saved_sheet), "");
        EXPECT_EQ(testing::schema_errors(saved_workbook), "");
    }
    if (std::optional<std::string> missing = testing::openpyxl_missing())
        GTEST_SKIP() << *missing;
    expect_openpyxl_reads(saved, {"S!A1=1", "S!B1=2"});
}

}  // namespace
}  // namespace tvdispo
