// Writing values into cells: set_cell_value, read back in the same open
// workbook and after saving.
#include "cells/workbook.h"

#include <gtest/gtest.h>

#include "support/fatal_message.h"
#include "support/hostile_workbook.h"
#include "support/package_builder.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"
#include "support/zip_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using testing::temp_folder;

constexpr std::uint32_t yellow = 0xFFFF00;

// Disp: B2 and B3 texts under a yellow fill, C2 a date under dd.mm.yyyy, D2 a
// formula; Other: an untouched sheet.
std::string disposition_blank(const temp_folder& folder) {
    std::string path = folder.file("blank.xlsx");
    testing::xlsx_builder builder(path);
    lxw_worksheet* disp = builder.add_sheet("Disp");
    builder.text(disp, 2, 2, "old", builder.format("", yellow));
    builder.text(disp, 3, 2, "old too", builder.format("", yellow));
    builder.date(disp, 2, 3, 2024, 5, 1, 0, 0, "dd.mm.yyyy");
    builder.formula(disp, 2, 4, "=1+1", 2);
    builder.text(builder.add_sheet("Other"), 1, 1, "untouched");
    builder.close();
    return path;
}

date_value date_time(int year, int month, int day, int hour, int minute) {
    return date_value{false, year, month, day, (hour * 3600LL + minute * 60LL) * 1'000'000};
}

struct written {
    value v;
    value_kind kind;
    const char* text;
};

std::vector<written> every_kind() {
    return {
        {make_text("A"), value_kind::text, "A"},
        {make_text(""), value_kind::text, ""},
        {make_text(" x "), value_kind::text, " x "},
        {make_text("old"), value_kind::text, "old"},  // a text the table holds already
        {make_number(5), value_kind::number, "5"},
        {make_number(2.5), value_kind::number, "2.5"},
        {make_number(-1e-05), value_kind::number, "-1e-05"},
        {make_date(date_time(2024, 5, 6, 20, 30)), value_kind::date, "2024-05-06 20:30:00"},
        {make_date(date_value{true, 0, 0, 0, (20 * 3600LL + 30 * 60) * 1'000'000}),
         value_kind::date, "20:30:00"},
        {make_calendar_date({2024, 5, 6}), value_kind::date, "2024-05-06 00:00:00"},
        {make_boolean(true), value_kind::other, "TRUE"},
        {make_boolean(false), value_kind::other, "FALSE"},
        {make_error("#N/A"), value_kind::other, "#N/A"},
        {make_empty(), value_kind::empty, "None"},
    };
}

void expect_every_kind(const workbook& book, const char* when) {
    sheet disp = sheet_by_name(book, "Disp");
    std::vector<written> cases = every_kind();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        value v = cell_value(cell_at(disp, 10 + static_cast<std::int64_t>(i), 2));
        EXPECT_EQ(v.kind, cases[i].kind) << when << ": " << cases[i].text;
        EXPECT_EQ(cell_text(v), cases[i].text) << when;
    }
}

TEST(CellWriting, EveryKindReadsBackAsWritten) {
    temp_folder folder;
    workbook book = open_workbook_for_editing(disposition_blank(folder));
    sheet disp = sheet_by_name(book, "Disp");
    std::vector<written> cases = every_kind();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cell target = cell_at(disp, 10 + static_cast<std::int64_t>(i), 2);
        set_cell_value(target, make_text("to be replaced"));
        set_cell_value(target, cases[i].v);
    }
    expect_every_kind(book, "same workbook");
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);
    close_workbook(book);
    workbook cached = open_workbook_cached(saved);
    expect_every_kind(cached, "saved, cached");
    workbook editing = open_workbook_for_editing(saved);
    expect_every_kind(editing, "saved, editing");
}

TEST(CellWriting, KeepsTheFormattingAndGivesDatesADateFormat) {
    temp_folder folder;
    workbook book = open_workbook_for_editing(disposition_blank(folder));
    sheet disp = sheet_by_name(book, "Disp");
    cell filled = cell_at(disp, 2, 2);
    int fill_style = style_index(filled);
    ASSERT_NE(fill_style, 0);
    set_cell_value(filled, make_empty());
    EXPECT_TRUE(is_empty(cell_value(cell_at(disp, 2, 2))));
    EXPECT_EQ(style_index(filled), fill_style);
    EXPECT_EQ(fill_color_text(filled), "FFFFFF00");
    set_cell_value(filled, make_number(3));
    EXPECT_EQ(style_index(filled), fill_style);
    set_cell_value(filled, make_calendar_date({2024, 5, 6}));
    int date_style = style_index(filled);
    EXPECT_NE(date_style, fill_style);               // a clone with a date format...
    EXPECT_EQ(fill_color_text(filled), "FFFFFF00");  // ...and the same fill
    EXPECT_TRUE(holds_date(filled));
    // The clone is made once per source format and need, and reused.
    cell other_filled = cell_at(disp, 3, 2);
    set_cell_value(other_filled, make_calendar_date({2024, 5, 7}));
    EXPECT_EQ(style_index(other_filled), date_style);
    set_cell_value(filled, make_number(7));  // a number under a date format would read as a date
    EXPECT_EQ(cell_value(filled), make_number(7));
    EXPECT_EQ(style_index(filled), fill_style);
    set_cell_value(filled, make_date(date_time(2024, 5, 7, 8, 0)));
    int date_time_style = style_index(filled);
    set_cell_value(filled, make_date(date_time(2024, 5, 8, 9, 0)));
    EXPECT_EQ(style_index(filled), date_time_style);

    cell dated = cell_at(disp, 2, 3);
    int dated_style = style_index(dated);
    set_cell_value(dated, make_calendar_date({2024, 5, 9}));
    EXPECT_EQ(style_index(dated), dated_style);  // already a date format
    set_cell_value(dated, make_number(7));
    EXPECT_EQ(cell_value(dated), make_number(7));
    EXPECT_NE(style_index(dated), dated_style);
    set_cell_value(dated, make_calendar_date({2024, 5, 10}));
    EXPECT_EQ(style_index(dated), dated_style);  // back to its own format, no clone of a clone

    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);
    workbook reread = open_workbook_cached(saved);
    sheet reread_disp = sheet_by_name(reread, "Disp");
    EXPECT_EQ(cell_text(cell_value(cell_at(reread_disp, 2, 2))), "2024-05-08 09:00:00");
    EXPECT_EQ(fill_color_text(cell_at(reread_disp, 2, 2)), "FFFFFF00");
    EXPECT_EQ(cell_text(cell_value(cell_at(reread_disp, 2, 3))), "2024-05-10 00:00:00");
}

// A position that the file does not hold takes the format its row shows
// there, as a spreadsheet program gives a cell typed into a formatted row.
TEST(CellWriting, NewCellsTakeTheirRowsFormat) {
    temp_folder folder;
    testing::package_parts parts;
    parts.styles = testing::styles_xml(
        "<xf numFmtId=\"0\"/><xf numFmtId=\"0\" fillId=\"2\" applyFill=\"1\"/>", "",
        "<fill><patternFill patternType=\"solid\"><fgColor "
        "rgb=\"FFCCCCCC\"/></patternFill></fill>");
    parts.sheets = {{"S", testing::worksheet_xml("<row r=\"4\" s=\"1\" customFormat=\"1\"/>")}};
    std::string path = folder.file("rows.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_for_editing(path);
    cell target = cell_at(sheet_at(book, 0), 4, 3);
    set_cell_value(target, make_text("A"));
    EXPECT_EQ(style_index(target), 1);
    save_workbook(book, folder.file("saved.xlsx"));
    workbook saved = open_workbook_cached(folder.file("saved.xlsx"));
    EXPECT_EQ(fill_color_text(cell_at(sheet_at(saved, 0), 4, 3)), "FFCCCCCC");
    EXPECT_EQ(cell_value(cell_at(sheet_at(saved, 0), 4, 3)), make_text("A"));
}

TEST(CellWriting, DatesAreWrittenInTheWorkbooksDateSystem) {
    temp_folder folder;
    for (bool date1904 : {false, true}) {
        testing::package_parts parts;
        parts.date1904 = date1904;
        parts.sheets = {{"S", testing::worksheet_xml("")}};
        std::string path = folder.file(date1904 ? "1904.xlsx" : "1900.xlsx");
        testing::package_write(path, parts);
        workbook book = open_workbook_for_editing(path);
        cell target = cell_at(sheet_at(book, 0), 1, 1);
        set_cell_value(target, make_date(date_time(2024, 5, 6, 18, 0)));
        std::string saved = folder.file("saved.xlsx");
        save_workbook(book, saved);
        std::string sheet_part = testing::zip_content(saved, "xl/worksheets/sheet1.xml");
        EXPECT_NE(sheet_part.find(date1904 ? "<v>43956.75</v>" : "<v>45418.75</v>"),
                  std::string::npos)
            << sheet_part;
        workbook reread = open_workbook_cached(saved);
        EXPECT_EQ(cell_text(cell_value(cell_at(sheet_at(reread, 0), 1, 1))), "2024-05-06 18:00:00");
    }
}

// Shared formulas: A2 anchors B2*2 for A2:A4 (A3 and A4 without stored
// results, so that a spreadsheet program must compute them); a calculation
// chain names every formula cell.
testing::package_parts formula_workbook() {
    testing::package_parts parts;
    parts.sheets = {
        {"S",
         testing::worksheet_xml(
             "<row r=\"1\"><c r=\"A1\"><f>B1*2</f><v>2</v></c><c r=\"B1\"><v>1</v></c>"
             "<c r=\"C1\"><f>SUM(A1:A4)</f><v>20</v></c></row>"
             "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" ref=\"A2:A4\" si=\"0\">B2*2</f>"
             "<v>4</v></c><c r=\"B2\"><v>2</v></c></row>"
             "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/></c><c r=\"B3\"><v>3</v></c></row>"
             "<row r=\"4\"><c r=\"A4\"><f t=\"shared\" si=\"0\"/></c><c "
             "r=\"B4\"><v>4</v></c></row>")}};
    parts.calc_chain =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<c r=\"A1\" i=\"1\"/><c r=\"A2\"/><c r=\"A3\"/><c r=\"A4\"/><c r=\"C1\"/></calcChain>";
    return parts;
}

TEST(CellWriting, OverwritingFormulasKeepsTheSharedGroupWorking) {
    temp_folder folder;
    std::string path = folder.file("formulas.xlsx");
    testing::package_write(path, formula_workbook());
    workbook book = open_workbook_for_editing(path);
    sheet ws = sheet_at(book, 0);
    cell anchor = cell_at(ws, 2, 1);  // the shared group's anchor
    set_cell_value(anchor, make_number(100));
    cell single = cell_at(ws, 1, 1);
    set_cell_value(single, make_text("x"));
    EXPECT_EQ(cell_value(cell_at(ws, 2, 1)), make_number(100));
    EXPECT_EQ(cell_text(cell_value(cell_at(ws, 3, 1))), "=B3*2");
    EXPECT_EQ(cell_text(cell_value(cell_at(ws, 4, 1))), "=B4*2");
    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);

    // The chain named A1 and A2, whose formulas are gone: it goes with its registrations.
    std::vector<std::string> names = testing::zip_names(saved);
    EXPECT_EQ(std::count(names.begin(), names.end(), "xl/calcChain.xml"), 0);
    EXPECT_EQ(testing::zip_content(saved, "[Content_Types].xml").find("calcChain"),
              std::string::npos);
    EXPECT_EQ(testing::zip_content(saved, "xl/_rels/workbook.xml.rels").find("calcChain"),
              std::string::npos);

    TVDISPO_SKIP_WITHOUT_SOFFICE();
    std::string csv =
        testing::read_file(testing::soffice_convert(saved, "csv", folder.path().string()));
    EXPECT_EQ(csv, "x,1,20\n100,2,\n6,3,\n8,4,\n");
}

TEST(CellWriting, KeepsTheCalculationChainWhenNoFormulaIsOverwritten) {
    temp_folder folder;
    std::string path = folder.file("formulas.xlsx");
    testing::package_write(path, formula_workbook());
    workbook book = open_workbook_for_editing(path);
    cell target = cell_at(sheet_at(book, 0), 1, 2);
    set_cell_value(target, make_number(10));
    save_workbook(book, folder.file("saved.xlsx"));
    EXPECT_EQ(testing::zip_raw(folder.file("saved.xlsx"), "xl/calcChain.xml").compressed,
              testing::zip_raw(path, "xl/calcChain.xml").compressed);
}

TEST(CellWriting, RefusesWhatCannotBeWritten) {
    temp_folder folder;
    std::string path = disposition_blank(folder);
    workbook cached = open_workbook_cached(path);
    cell read_only = cell_at(sheet_at(cached, 0), 1, 1);
    std::string message = fatal_message([&] { set_cell_value(read_only, make_text("A")); });
    EXPECT_NE(
        message.find("blank.xlsx: sheet 'Disp', cell A1: the workbook was opened for reading only"),
        std::string::npos)
        << message;
    message = fatal_message([&] { save_workbook(cached, folder.file("out.xlsx")); });
    EXPECT_NE(message.find("opened for reading only"), std::string::npos) << message;

    workbook book = open_workbook_for_editing(path);
    cell empty = cell_at(sheet_at(book, 0), 4, 2);
    message = fatal_message([&] { set_cell_value(empty, make_unwritable("[1, 2]")); });
    EXPECT_NE(message.find("cell B4: cannot write [1, 2]"), std::string::npos) << message;
    cell filled = cell_at(sheet_at(book, 0), 3, 2);
    message = fatal_message([&] { set_cell_value(filled, make_formula("")); });
    EXPECT_NE(message.find("cell B3"), std::string::npos) << message;
    EXPECT_EQ(cell_value(cell_at(sheet_at(book, 0), 3, 2)),
              make_text("old too"));  // refused: left as it was

    // A text past the cell's length, counted as a spreadsheet counts (an
    // emoji is two units): one unit too many is refused, the limit is not.
    std::string longest = std::string(32'765, 'x') + "\U0001F600";
    message = fatal_message([&] { set_cell_value(filled, make_text(longest + "x")); });
    EXPECT_NE(message.find("cell B3: cannot write a text of 32768 characters: a cell holds at "
                           "most 32767"),
              std::string::npos)
        << message.substr(0, 200);
    EXPECT_EQ(cell_value(filled), make_text("old too"));
    set_cell_value(filled, make_text(longest));
    EXPECT_EQ(cell_value(filled), make_text(longest));
}

// A date before the first day of the date system has no serial number. It is
// refused before anything changes: the stored cell keeps its value, the empty
// position gets no cell, and no cloned date format reaches the saved styles.
TEST(CellWriting, RefusedDateLeavesCellAndStylesAsTheyWere) {
    struct case_row {
        bool date1904;
        calendar_date date;
        const char* message;
    };
    const case_row cases[] = {
        {false, {1899, 12, 31}, "the date 1899-12-31 lies before 1900-01-01"},
        {true, {1904, 1, 1}, "the date 1904-01-01 lies before 1904-01-02"},
    };
    temp_folder folder;
    for (const case_row& row : cases) {
        testing::package_parts parts;
        parts.date1904 = row.date1904;
        parts.styles = testing::styles_xml(
            "<xf numFmtId=\"0\"/><xf numFmtId=\"0\" fillId=\"2\" applyFill=\"1\"/>", "",
            "<fill><patternFill patternType=\"solid\"><fgColor "
            "rgb=\"FFCCCCCC\"/></patternFill></fill>");
        parts.sheets = {
            {"S", testing::worksheet_xml("<row r=\"2\"><c r=\"B2\" s=\"1\" "
                                         "t=\"inlineStr\"><is><t>old</t></is></c></row>")}};
        std::string path = folder.file("dates.xlsx");
        testing::package_write(path, parts);
        workbook book = open_workbook_for_editing(path);
        sheet ws = sheet_at(book, 0);
        cell stored = cell_at(ws, 2, 2);
        cell empty = cell_at(ws, 5, 3);

        std::string message =
            fatal_message([&] { set_cell_value(stored, make_calendar_date(row.date)); });
        EXPECT_EQ(message, path + ": sheet 'S', cell B2: " + row.message +
                               ", the first date that the workbook's date system can store");
        message = fatal_message([&] { set_cell_value(empty, make_calendar_date(row.date)); });
        EXPECT_EQ(message.rfind(path + ": sheet 'S', cell C5: ", 0), 0u) << message;
        EXPECT_EQ(cell_text(cell_value(stored)), "old");
        EXPECT_EQ(style_index(stored), 1);
        EXPECT_EQ(stored_cells(ws, {1, 10, 1, 10}).size(), 1u);

        cell other = cell_at(ws, 1, 1);
        set_cell_value(other, make_text("x"));  // the sheet is saved anew
        std::string saved = folder.file("saved.xlsx");
        save_workbook(book, saved);
        EXPECT_EQ(testing::zip_content(saved, "xl/styles.xml"),
                  testing::zip_content(path, "xl/styles.xml"));
        workbook reread = open_workbook_cached(saved);
        EXPECT_EQ(cell_text(cell_value(cell_at(sheet_at(reread, 0), 2, 2))), "old");
        EXPECT_EQ(stored_cells(sheet_at(reread, 0), {1, 10, 1, 10}).size(), 2u);
    }
}

}  // namespace
}  // namespace tvdispo

namespace tvdispo {
namespace {

// S: A1 a date and B1 a text under one cell format (a date format, a second
// font, a border, centred, on a grey fill), C1 a text of the default format;
// row 3 formatted with that cell format.
std::string formatted_book(const temp_folder& folder, bool with_styles = true) {
    testing::package_parts parts;
    if (with_styles) {
        parts.styles = testing::styles_xml(
            "<xf numFmtId=\"0\"/><xf numFmtId=\"14\" fontId=\"1\" fillId=\"2\" borderId=\"1\" "
            "applyNumberFormat=\"1\" applyFill=\"1\"><alignment horizontal=\"center\"/></xf>",
            "",
            "<fill><patternFill patternType=\"solid\"><fgColor "
            "rgb=\"FFCCCCCC\"/></patternFill></fill>");
    }
    parts.sheets = {
        {"S", testing::worksheet_xml(
                  std::string("<row r=\"1\"><c r=\"A1\"") + (with_styles ? " s=\"1\"" : "") +
                  "><v>45400</v></c><c r=\"B1\"" + (with_styles ? " s=\"1\"" : "") +
                  " t=\"inlineStr\"><is><t>x</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>y</t>"
                  "</is></c></row>" +
                  (with_styles ? "<row r=\"3\" s=\"1\" customFormat=\"1\"/>" : ""))}};
    std::string path = folder.file("formatted.xlsx");
    testing::package_write(path, parts);
    return path;
}

TEST(CellFill, KeepsTheValueAndEveryOtherAttributeOfTheFormat) {
    temp_folder folder;
    workbook book = open_workbook_for_editing(formatted_book(folder));
    sheet ws = sheet_at(book, 0);
    cell date = cell_at(ws, 1, 1), text = cell_at(ws, 1, 2), plain = cell_at(ws, 1, 3);
    cell grey_already = cell_at(ws, 3, 2);  // no stored cell; its row gives the format
    set_cell_fill(date, "FFFFFF00");
    set_cell_fill(text, "FFFFFF00");
    set_cell_fill(plain, "FFFFFF00");
    set_cell_fill(grey_already, "FFCCCCCC");
    EXPECT_EQ(style_index(date), style_index(text)) << "one clone per format and colour";
    EXPECT_NE(style_index(date), style_index(plain));
    EXPECT_EQ(style_index(grey_already), 1) << "a cell of that colour keeps its format";
    EXPECT_EQ(fill_color_text(date), "FFFFFF00");

    std::string saved = folder.file("saved.xlsx");
    save_workbook(book, saved);
    workbook reread = open_workbook_cached(saved);
    sheet again = sheet_at(reread, 0);
    EXPECT_TRUE(holds_date(cell_at(again, 1, 1)));
    EXPECT_EQ(cell_text(cell_value(cell_at(again, 1, 2))), "x");
    EXPECT_EQ(cell_text(cell_value(cell_at(again, 1, 3))), "y");
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(fill_color_text(cell_at(again, 1, column)), "FFFFFF00") << column;
    EXPECT_EQ(fill_color_text(cell_at(again, 3, 2)), "FFCCCCCC");
    std::string styles = testing::workbook_part(saved, "xl/styles.xml");
    EXPECT_NE(styles.find("<fills count=\"4\">"), std::string::npos) << styles;
    EXPECT_NE(styles.find("<fgColor rgb=\"FFFFFF00\"/>"), std::string::npos) << styles;
    // The clone of the second format: its number format, font, border and
    // alignment, with the new fill (index 3).
    EXPECT_NE(styles.find("<xf numFmtId=\"14\" fontId=\"1\" fillId=\"3\" borderId=\"1\" "
                          "applyNumberFormat=\"1\" applyFill=\"1\"><alignment "
                          "horizontal=\"center\"/></xf>"),
              std::string::npos)
        << styles;
    EXPECT_NE(styles.find("<cellXfs count=\"4\">"), std::string::npos) << styles;
}

TEST(CellFill, AWorkbookWithoutStylesGetsTheFillsTheFormatReserves) {
    temp_folder folder;
    workbook book = open_workbook_for_editing(formatted_book(folder, false));
    cell target = cell_at(sheet_at(book, 0), 1, 2);
    set_cell_fill(target, "FF00B050");
    save_workbook(book, folder.file("saved.xlsx"));
    workbook reread = open_workbook_cached(folder.file("saved.xlsx"));
    EXPECT_EQ(fill_color_text(cell_at(sheet_at(reread, 0), 1, 2)), "FF00B050");
    EXPECT_EQ(fill_color_text(cell_at(sheet_at(reread, 0), 1, 3)), "");
    EXPECT_EQ(cell_text(cell_value(cell_at(sheet_at(reread, 0), 1, 2))), "x");
}

TEST(CellFill, RefusesABadColourAndAWorkbookForReading) {
    temp_folder folder;
    std::string path = formatted_book(folder);
    workbook book = open_workbook_for_editing(path);
    cell target = cell_at(sheet_at(book, 0), 1, 2);
    for (const char* colour : {"FFFF00", "yellow", "FFFFFF0G", ""}) {
        std::string message = fatal_message([&] { set_cell_fill(target, colour); });
        EXPECT_NE(message.find("cell B1"), std::string::npos) << message;
        EXPECT_NE(message.find("eight hex digits"), std::string::npos) << message;
    }
    EXPECT_EQ(style_index(target), 1);
    workbook cached = open_workbook_cached(path);
    cell read_only = cell_at(sheet_at(cached, 0), 1, 2);
    EXPECT_NE(fatal_message([&] { set_cell_fill(read_only, "FFFFFF00"); }).find("reading only"),
              std::string::npos);
}

}  // namespace
}  // namespace tvdispo
