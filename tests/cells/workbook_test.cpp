// Opening workbooks and reading them through the handles of workbook.h.
#include "cells/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/fatal_message.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"
#include "support/zip_builder.h"

namespace tvdispo {
namespace {

using testing::fatal_message;
using testing::package_parts;
using testing::temp_folder;
using testing::worksheet_xml;

TEST(Workbook, SheetsInTabOrderWithoutChartSheets) {
    temp_folder folder;
    std::string path = folder.file("tabs.xlsx");
    {
        testing::xlsx_builder builder(path);
        lxw_worksheet* summary = builder.add_sheet("Summary");
        builder.number(summary, 1, 1, 1);
        builder.number(summary, 2, 1, 2);
        builder.add_sheet("TV A");
        lxw_chartsheet* chart_sheet = workbook_add_chartsheet(builder.book(), "Chart");
        lxw_chart* chart = workbook_add_chart(builder.book(), LXW_CHART_COLUMN);
        chart_add_series(chart, nullptr, "=Summary!$A$1:$A$2");
        chartsheet_set_chart(chart_sheet, chart);
        builder.add_sheet("TV B");
    }
    workbook book = open_workbook_cached(path);
    EXPECT_EQ(sheet_names(book), (std::vector<std::string>{"Summary", "TV A", "TV B"}));
    EXPECT_EQ(sheet_count(book), 3);
    EXPECT_EQ(sheet_title(sheet_at(book, 1)), "TV A");
    EXPECT_EQ(sheet_title(sheet_by_name(book, "TV B")), "TV B");
    EXPECT_EQ(sheet_at(book, 2).position(), 2);
    std::string message = fatal_message([&] { sheet_by_name(book, "tv a"); });
    EXPECT_NE(message.find("tabs.xlsx: no sheet is named 'tv a'"), std::string::npos) << message;
    EXPECT_NE(message.find("'Summary', 'TV A', 'TV B'"), std::string::npos) << message;
    EXPECT_NE(fatal_message([&] { sheet_at(book, 3); }).find("no sheet at position 3"),
              std::string::npos);
    EXPECT_NE(fatal_message([&] { sheet_at(book, -1); }).find("no sheet at position -1"),
              std::string::npos);
}

TEST(Workbook, ReadsTheValueKindsAsStored) {
    temp_folder folder;
    std::string path = folder.file("kinds.xlsx");
    {
        testing::xlsx_builder builder(path);
        lxw_worksheet* ws = builder.add_sheet("Plan");
        builder.text(ws, 1, 1, " News ");
        builder.text(ws, 1, 2, " ");
        builder.number(ws, 2, 1, 24);
        builder.number(ws, 2, 2, 2.5);
        builder.number(ws, 2, 3, 7.083333333333333);
        builder.date(ws, 3, 1, 2024, 5, 6);
        builder.date(ws, 3, 2, 2024, 5, 6, 20, 30, "dd.mm.yyyy hh:mm");
        builder.time(ws, 3, 3, 20, 30);
        builder.boolean(ws, 4, 1, true);
        builder.formula(ws, 4, 2, "=2+3", 5);
        builder.blank(ws, 5, 1, builder.format("", 0xFFFF00));
    }
    workbook book = open_workbook_cached(path);
    sheet plan = sheet_at(book, 0);
    struct reading {
        std::int64_t row, column;
        value_kind kind;
        const char* text;
    };
    const reading cases[] = {
        {1, 1, value_kind::text, " News "},
        {1, 2, value_kind::text, " "},
        {2, 1, value_kind::number, "24"},
        {2, 2, value_kind::number, "2.5"},
        {2, 3, value_kind::number, "7.083333333333333"},
        {3, 1, value_kind::date, "2024-05-06 00:00:00"},
        {3, 2, value_kind::date, "2024-05-06 20:30:00"},
        {3, 3, value_kind::date, "20:30:00"},
        {4, 1, value_kind::other, "TRUE"},
        {4, 2, value_kind::number, "5"},
        {5, 1, value_kind::empty, "None"},
        {9, 9, value_kind::empty, "None"},
        {1048576, 16384, value_kind::empty, "None"},
    };
    for (const reading& each : cases) {
        value v = cell_value(cell_at(plan, each.row, each.column));
        EXPECT_EQ(v.kind, each.kind) << each.row << "," << each.column;
        EXPECT_EQ(cell_text(v), each.text) << each.row << "," << each.column;
        EXPECT_EQ(holds_date(cell_at(plan, each.row, each.column)), each.kind == value_kind::date);
    }
    value time = cell_value(cell_at(plan, 3, 3));
    EXPECT_TRUE(time.date.time_only);
    EXPECT_THROW(calendar_date_of(time.date, "C3"), fatal_error);
    EXPECT_EQ(cell_value(cell_at(plan, 3, 1)).date.day, 6);
    EXPECT_EQ(cell_value(cell_at(plan, 2, 1)), make_number(24));
    EXPECT_FALSE(cell_value(cell_at(plan, 2, 1)) == make_text("24"));
    // Reading changes nothing: the same again.
    EXPECT_EQ(cell_text(cell_value(cell_at(plan, 1, 1))), " News ");
    EXPECT_EQ(fill_color_text(cell_at(plan, 5, 1)), "FFFFFF00");
    EXPECT_NE(style_index(cell_at(plan, 5, 1)), 0);
    EXPECT_EQ(style_index(cell_at(plan, 2, 1)), 0);
    EXPECT_EQ(fill_color_text(cell_at(plan, 2, 1)), "");
}

TEST(Workbook, DatesInBothDateSystems) {
    temp_folder folder;
    for (bool date1904 : {false, true}) {
        std::string serial = date1904 ? "43956" : "45418";  // 6 May 2024
        package_parts parts;
        parts.date1904 = date1904;
        parts.styles = testing::styles_xml(
            "<xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>");
        parts.sheets = {{"S", worksheet_xml("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + serial +
                                            ".75</v></c></row>")}};
        std::string path = folder.file(date1904 ? "1904.xlsx" : "1900.xlsx");
        testing::package_write(path, parts);
        workbook book = open_workbook_cached(path);
        EXPECT_EQ(cell_text(cell_value(cell_at(sheet_at(book, 0), 1, 1))), "2024-05-06 18:00:00")
            << date1904;
    }
}

// A serial that no date has is refused naming the file, the sheet and the
// cell it stands in, as every other unreadable cell is.
TEST(Workbook, DateSerialWithoutADateNamesItsCell) {
    temp_folder folder;
    for (const char* serial : {"1e308", "-1e300", "9.3e18"}) {
        package_parts parts;
        parts.styles = testing::styles_xml(
            "<xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>");
        parts.sheets = {{"S", worksheet_xml("<row r=\"4\"><c r=\"B4\" s=\"1\"><v>" +
                                            std::string(serial) + "</v></c></row>")}};
        std::string path = folder.file("serial.xlsx");
        testing::package_write(path, parts);
        workbook book = open_workbook_cached(path);
        std::string message = fatal_message([&] { cell_value(cell_at(sheet_at(book, 0), 4, 2)); });
        EXPECT_NE(message.find(path), std::string::npos) << serial << ": " << message;
        EXPECT_NE(message.find("B4"), std::string::npos) << serial << ": " << message;
        EXPECT_NE(message.find("no date"), std::string::npos) << serial << ": " << message;
    }
    // The same for a date cell (t="d") holding a duration of that many days.
    package_parts parts;
    parts.sheets = {{"S", worksheet_xml("<row r=\"4\"><c r=\"B4\" t=\"d\"><v>"
                                        "P99999999999999999999999D</v></c></row>")}};
    std::string path = folder.file("duration.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_cached(path);
    std::string message = fatal_message([&] { cell_value(cell_at(sheet_at(book, 0), 4, 2)); });
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("B4"), std::string::npos) << message;
}

TEST(Workbook, FormulasGiveResultsWhenCachedAndFormulasWhenEditing) {
    temp_folder folder;
    package_parts parts;
    parts.sheets = {{"S", worksheet_xml("<row r=\"1\"><c r=\"A1\"><f>1+4</f><v>5</v></c>"
                                        "<c r=\"B1\"><f>1+1</f></c>"
                                        "<c r=\"C1\" t=\"str\"><f>\"\"</f><v></v></c></row>")}};
    std::string path = folder.file("formulas.xlsx");
    testing::package_write(path, parts);
    workbook cached = open_workbook_cached(path);
    sheet cached_sheet = sheet_at(cached, 0);
    EXPECT_EQ(cell_value(cell_at(cached_sheet, 1, 1)), make_number(5));
    EXPECT_TRUE(is_empty(cell_value(cell_at(cached_sheet, 1, 2))));
    EXPECT_EQ(cell_value(cell_at(cached_sheet, 1, 3)), make_text(""));
    close_workbook(cached);
    workbook editing = open_workbook_for_editing(path);
    sheet editing_sheet = sheet_at(editing, 0);
    for (std::int64_t column : {1, 2, 3}) {
        value v = cell_value(cell_at(editing_sheet, 1, column));
        EXPECT_EQ(v.kind, value_kind::other) << column;
        EXPECT_EQ(v.other, other_kind::formula) << column;
    }
    EXPECT_EQ(cell_text(cell_value(cell_at(editing_sheet, 1, 1))), "=1+4");
}

TEST(Workbook, FillsAndStylesAsStored) {
    temp_folder folder;
    package_parts parts;
    parts.styles = testing::styles_xml(
        "<xf numFmtId=\"0\"/><xf fillId=\"2\"/><xf fillId=\"3\"/><xf fillId=\"4\"/>", "",
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"ff00ff00\"/></patternFill></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor theme=\"4\"/></patternFill></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"00FF00\"/></patternFill></fill>");
    parts.sheets = {{"S", worksheet_xml("<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/>"
                                        "<c r=\"C1\" s=\"3\"/><c r=\"D1\"/></row>"
                                        "<row r=\"2\" s=\"1\" customFormat=\"1\"/>",
                                        "")}};
    std::string path = folder.file("fills.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_cached(path);
    sheet ws = sheet_at(book, 0);
    EXPECT_EQ(fill_color_text(cell_at(ws, 1, 1)), "ff00ff00");
    EXPECT_EQ(fill_color_text(cell_at(ws, 1, 2)), "");
    EXPECT_EQ(fill_color_text(cell_at(ws, 1, 3)), "00FF00");
    EXPECT_EQ(style_index(cell_at(ws, 1, 3)), 3);
    EXPECT_EQ(style_index(cell_at(ws, 1, 4)), 0);
    // A position without a cell shows its row's format.
    EXPECT_EQ(style_index(cell_at(ws, 2, 5)), 1);
    EXPECT_EQ(fill_color_text(cell_at(ws, 2, 5)), "ff00ff00");
    EXPECT_EQ(style_index(cell_at(ws, 3, 5)), 0);
}

// The styles of an area's stored cells at once are those read cell by cell,
// a style text shared by many cells included; an unsound one is refused at
// its first cell, named as style_index names it.
TEST(Workbook, StoredCellStylesAreThoseOfEachCell) {
    temp_folder folder;
    package_parts parts;
    parts.styles =
        testing::styles_xml("<xf numFmtId=\"0\"/><xf numFmtId=\"0\"/><xf numFmtId=\"0\"/>");
    parts.sheets = {
        {"S", worksheet_xml("<row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/>"
                            "<c r=\"C1\"/><c r=\"D1\" s=\" 2 \"/></row>"
                            "<row r=\"3\"><c r=\"B3\" s=\"2\"/><c r=\"E3\" s=\"1\"/></row>"
                            "<row r=\"4\"><c r=\"A4\" s=\"2\"/><c r=\"B4\" s=\"5\"/>"
                            "<c r=\"C4\" s=\"5\"/></row>",
                            "")}};
    std::string path = folder.file("styles.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_cached(path);
    sheet ws = sheet_at(book, 0);
    cell_area sound{1, 3, 2, 5};
    std::vector<int> each;
    for (const cell& at : stored_cells(ws, sound))
        each.push_back(style_index(at));
    EXPECT_EQ(each, (std::vector<int>{2, 0, 2, 2, 1}));
    EXPECT_EQ(stored_cell_styles(ws, sound), each);
    std::string by_cell = fatal_message([&] {
        for (const cell& at : stored_cells(ws, {1, 4, 1, 5}))
            style_index(at);
    });
    EXPECT_NE(by_cell.find("cell B4"), std::string::npos) << by_cell;
    EXPECT_EQ(fatal_message([&] { stored_cell_styles(ws, {1, 4, 1, 5}); }), by_cell);
}

TEST(Workbook, StoredCellsAndTheLastStoredRow) {
    temp_folder folder;
    package_parts parts;
    parts.sheets = {
        {"S",
         worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>2</v></c></row>"
                       "<row r=\"3\"><c r=\"B3\"/></row><row r=\"7\"><c r=\"D7\"><v>4</v></c></row>"
                       "<row r=\"9\" ht=\"30\" customHeight=\"1\"/>")},
        {"Empty", worksheet_xml("")}};
    std::string path = folder.file("stored.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_cached(path);
    sheet ws = sheet_at(book, 0);
    std::vector<std::string> found;
    for (const cell& each : stored_cells(ws, {1, 3, 2, 3}))
        found.push_back(cell_coordinate(each));
    EXPECT_EQ(found, (std::vector<std::string>{"C1", "B3"}));
    EXPECT_EQ(stored_cells(ws, {1, last_row_of_format, 1, last_column_of_format}).size(), 4u);
    EXPECT_TRUE(stored_cells(ws, {4, 6, 1, 9}).empty());
    EXPECT_EQ(last_stored_row(ws), 7);
    EXPECT_EQ(last_stored_row(sheet_at(book, 1)), 0);
    // Row 9 carries a height, not a format: it reads like the rows around it.
    for (auto [from, next] : {std::pair<std::int64_t, std::int64_t>{7, 7},
                              {1, 1},
                              {2, 3},
                              {3, 3},
                              {4, 7},
                              {8, 0},
                              {2, 3}}) {
        EXPECT_EQ(next_stored_row(ws, from), next) << from;
    }
    EXPECT_EQ(next_stored_row(sheet_at(book, 1), 1), 0);
}

// Rows with a custom format, column styles (overlapping ones read as the
// last that starts before a column) and stored cells; the formatted empty
// positions come as rectangles that each read alike, and together with the
// stored cells they are every position that reads other than plain.
TEST(Workbook, FormattedEmptyAreasCoverEveryFormattedPosition) {
    temp_folder folder;
    package_parts parts;
    parts.styles = testing::styles_xml("<xf/><xf fillId=\"2\"/><xf/><xf/>", "",
                                       "<fill><patternFill patternType=\"solid\">"
                                       "<fgColor rgb=\"FFC0C0C0\"/></patternFill></fill>");
    std::string xml = worksheet_xml(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"C2\"><v>2</v></c></row>"
        "<row r=\"3\" s=\"3\" customFormat=\"1\"><c r=\"B3\"/></row>"
        "<row r=\"4\" s=\"3\" customFormat=\"1\"><c r=\"B4\" s=\"1\"/></row>"
        "<row r=\"5\" ht=\"30\" customHeight=\"1\"/>"
        "<row r=\"6\"><c r=\"H6\"><v>3</v></c></row>");
    xml.replace(xml.find("<sheetData>"), 0,
                "<cols><col min=\"2\" max=\"5\" style=\"1\"/><col min=\"4\" max=\"4\" "
                "style=\"2\"/><col min=\"8\" max=\"16384\" width=\"9\"/></cols>");
    parts.sheets = {{"S", xml}, {"Plain", worksheet_xml("<row r=\"2\"><c r=\"B2\"/></row>")}};
    std::string path = folder.file("formats.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_cached(path);
    sheet ws = sheet_at(book, 0);

    auto text_of = [](const std::vector<cell_area>& areas) {
        std::vector<std::string> texts;
        for (const cell_area& each : areas) {
            texts.push_back(column_letters(each.column_first) + std::to_string(each.row_first) +
                            ":" + column_letters(each.column_last) + std::to_string(each.row_last));
        }
        return texts;
    };
    const cell_area whole{1, last_row_of_format, 1, last_column_of_format};
    // Row 5 holds only a height, so rows 5 to the end read alike with row 6,
    // whose cell stands outside the formatted columns.
    EXPECT_EQ(text_of(formatted_empty_areas(ws, whole)),
              (std::vector<std::string>{"B1:B2", "D1:D2", "A3:A4", "C3:XFD4", "B5:C1048576",
                                        "D5:D1048576"}));
    // A formatted whole column inside any area is one rectangle, not its rows.
    EXPECT_EQ(text_of(formatted_empty_areas(ws, {7, 1000, 1, 3})),
              (std::vector<std::string>{"B7:C1000"}));
    EXPECT_TRUE(formatted_empty_areas(sheet_at(book, 1), whole).empty());

    // Every position of a corner of the sheet: inside an area it reads as its
    // area's first position, empty and unstored; outside every area and
    // every stored cell it reads plain.
    std::vector<cell_area> areas = formatted_empty_areas(ws, {1, 8, 1, 9});
    std::vector<cell> stored = stored_cells(ws, {1, 8, 1, 9});
    for (std::int64_t row = 1; row <= 8; ++row) {
        for (std::int64_t column = 1; column <= 9; ++column) {
            cell position = cell_at(ws, row, column);
            bool is_stored = std::any_of(stored.begin(), stored.end(), [&](const cell& each) {
                return each.row() == row && each.column() == column;
            });
            auto inside = std::find_if(areas.begin(), areas.end(), [&](const cell_area& each) {
                return each.row_first <= row && row <= each.row_last &&
                       each.column_first <= column && column <= each.column_last;
            });
            std::string where = cell_coordinate(position);
            if (inside == areas.end()) {
                if (!is_stored) {
                    EXPECT_EQ(style_index(position), 0) << where;
                }
                continue;
            }
            EXPECT_FALSE(is_stored) << where;
            cell first = cell_at(ws, inside->row_first, inside->column_first);
            EXPECT_EQ(style_index(position), style_index(first)) << where;
            EXPECT_EQ(fill_color_text(position), fill_color_text(first)) << where;
        }
    }
}

// A sheet let go is parsed again on its next use; a written one cannot go.
TEST(Workbook, ReleasedSheetsReadAgainWrittenOnesStay) {
    temp_folder folder;
    std::string path = folder.file("release.xlsx");
    {
        testing::xlsx_builder builder(path);
        builder.text(builder.add_sheet("Plan"), 1, 1, "kept");
        builder.add_sheet("Other");
    }
    workbook cached = open_workbook_cached(path);
    sheet plan = sheet_at(cached, 0);
    EXPECT_EQ(cell_value(cell_at(plan, 1, 1)), make_text("kept"));
    release_sheet(plan);
    release_sheet(plan);
    EXPECT_EQ(cell_value(cell_at(plan, 1, 1)), make_text("kept"));

    workbook editing = open_workbook_for_editing(path);
    sheet written = sheet_at(editing, 0);
    cell target = cell_at(written, 2, 1);
    set_cell_value(target, make_text("new"));
    std::string message = fatal_message([&] { release_sheet(written); });
    EXPECT_NE(message.find("sheet 'Plan' was written"), std::string::npos) << message;
    release_sheet(sheet_at(editing, 1));
    std::string saved = folder.file("saved.xlsx");
    save_workbook(editing, saved);
    workbook reopened = open_workbook_cached(saved);
    EXPECT_EQ(cell_value(cell_at(sheet_at(reopened, 0), 2, 1)), make_text("new"));
}

TEST(Workbook, HandlesAndCoordinates) {
    temp_folder folder;
    std::string path = folder.file("handles.xlsx");
    {
        testing::xlsx_builder builder(path);
        builder.text(builder.add_sheet("Plan"), 2, 3, "kept");
    }
    workbook book = open_workbook_cached(path);
    sheet plan = sheet_at(book, 0);
    EXPECT_EQ(cell_coordinate(cell_at(plan, 1, 1)), "A1");
    EXPECT_EQ(cell_coordinate(cell_at(plan, 2, 3)), "C2");
    EXPECT_EQ(cell_coordinate(cell_at(plan, 17, 28)), "AB17");
    EXPECT_EQ(cell_coordinate(cell_at(plan, 5, 703)), "AAA5");
    for (auto [row, column] :
         {std::pair<std::int64_t, std::int64_t>{0, 1}, {1, 0}, {1048577, 1}, {1, 16385}, {-3, 2}}) {
        std::string message =
            fatal_message([&, row = row, column = column] { cell_at(plan, row, column); });
        EXPECT_NE(message.find("handles.xlsx: sheet 'Plan': row " + std::to_string(row) +
                               ", column " + std::to_string(column)),
                  std::string::npos)
            << message;
    }
    value kept = cell_value(cell_at(plan, 2, 3));
    close_workbook(book);
    EXPECT_EQ(kept, make_text("kept"));  // values outlive their workbook
    EXPECT_THROW(sheet_count(book), fatal_error);
}

// A sheet is parsed on its first use: a damaged sheet does not keep the
// others from being read, and reading it names the file, the sheet and the part.
TEST(Workbook, SheetsAreParsedOnFirstUse) {
    temp_folder folder;
    package_parts parts;
    parts.sheets = {{"Good", worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")},
                    {"Bad", worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")}};
    std::string path = folder.file("lazy.xlsx");
    testing::package_write(path, parts);
    workbook book = open_workbook_cached(path);
    EXPECT_EQ(cell_value(cell_at(sheet_at(book, 0), 1, 1)), make_number(1));
    std::string message = fatal_message([&] { cell_value(cell_at(sheet_at(book, 1), 1, 1)); });
    EXPECT_NE(message.find("lazy.xlsx: sheet 'Bad' (xl/worksheets/sheet2.xml): malformed XML"),
              std::string::npos)
        << message;
}

// Opens the file and reads every sheet's first cell, as any use would.
void open_and_read(const std::string& path) {
    workbook book = open_workbook_cached(path);
    for (int position = 0; position < sheet_count(book); ++position) {
        cell_value(cell_at(sheet_at(book, position), 1, 1));
    }
}

TEST(Workbook, RefusesBadInputNamingTheFileAndTheFault) {
    temp_folder folder;
    package_parts sound;
    sound.shared_strings = testing::shared_strings_xml({"a"});
    sound.styles = testing::styles_xml("<xf numFmtId=\"0\"/>");
    sound.sheets = {{"S", worksheet_xml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")},
                    {"T", worksheet_xml("")}};
    std::string sound_bytes = testing::zip_build(testing::package_entries(sound));

    auto with_sheet = [&](const std::string& rows) {
        package_parts parts = sound;
        parts.sheets[0].second = worksheet_xml(rows);
        return testing::zip_build(testing::package_entries(parts));
    };
    auto without_entry = [&](const std::string& name) {
        std::vector<testing::zip_entry> entries = testing::package_entries(sound);
        std::erase_if(entries, [&](const testing::zip_entry& e) { return e.name == name; });
        return testing::zip_build(entries);
    };
    std::string doubled = sound_bytes;
    testing::zip_patch_name(doubled, "xl/worksheets/sheet2.xml", "xl/worksheets/sheet1.xml");
    std::string bad_crc = sound_bytes;
    testing::zip_patch(bad_crc, "xl/worksheets/sheet1.xml", testing::zip_field::crc, 12345);
    std::string bomb = with_sheet("<row r=\"1\"/>" + std::string(3 << 20, ' '));

    struct fault {
        const char* name;
        std::string bytes;  // empty: the name is used as it is
        const char* message_part;
    };
    std::filesystem::create_directory(folder.file("folder.xlsx"));
    const fault faults[] = {
        {"missing.xlsx", "", "no such file"},
        {"folder.xlsx", "", "folder"},
        {"text.xlsx", "just some text, no zip", "not a zip"},
        {"truncated.xlsx", sound_bytes.substr(0, sound_bytes.size() / 2), "not a zip"},
        {"empty.xlsx", testing::zip_build({{"readme.txt", "hello"}}), "no workbook part"},
        {"no-sheet-part.xlsx", without_entry("xl/worksheets/sheet2.xml"),
         "xl/worksheets/sheet2.xml"},
        {"malformed.xlsx", with_sheet("<row r=\"1\"><c r=\"A1\"></row>"), "malformed XML"},
        {"doctype.xlsx", testing::zip_build([&] {
             auto entries = testing::package_entries(sound);
             entries[4].content = "<!DOCTYPE worksheet [<!ENTITY e 'x'>]>" +
                                  entries[4].content.substr(entries[4].content.find("<worksheet"));
             return entries;
         }()),
         "DOCTYPE"},
        {"outside.xlsx", with_sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
         "\"XFE1\" is unreadable or outside"},
        {"row-zero.xlsx", with_sheet("<row r=\"0\"/>"),
         "row reference \"0\" is unreadable or outside rows 1 to 1048576"},
        {"unreadable-ref.xlsx", with_sheet("<row r=\"1\"><c r=\"first\"/></row>"), "\"first\""},
        {"string-index.xlsx", with_sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>"),
         "cell A1: shared-string index 1 is past the end of the table (it holds 1)"},
        {"style-index.xlsx", with_sheet("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>"),
         "cell A1: style index 1 is past the end of the cell formats (there are 1)"},
        {"doubled.xlsx", doubled, "two entries"},
        {"crc.xlsx", bad_crc, "CRC"},
        {"bomb.xlsx", bomb, "bomb"},
    };
    for (const fault& each : faults) {
        std::string path = folder.file(each.name);
        if (!each.bytes.empty())
            testing::write_file(path, each.bytes);
        std::string message = fatal_message([&] { open_and_read(path); });
        EXPECT_NE(message.find(path), std::string::npos) << each.name << ": " << message;
        EXPECT_NE(message.find(each.message_part), std::string::npos)
            << each.name << ": " << message;
    }
}

}  // namespace
}  // namespace tvdispo
