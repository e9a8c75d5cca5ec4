#include "disposition/general_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disposition/disposition_test_support.h"
#include "errors/fatal_error.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

cover_page_info campaign_cover() {
    cover_page_info cover;
    cover.client = make_text("Acme");
    cover.brand = make_text("Cola");
    cover.campaign = make_number(2024);
    cover.start_date = {2024, 5, 1};
    cover.end_date = {2024, 5, 31};
    cover.spots_info = {{make_text("A"), make_text("Spring spot"), make_number(20)},
                        {make_text("B"), make_text("Summer spot"), make_empty()},
                        {make_text("C"), make_text("Autumn spot"), make_text("15\"")}};
    return cover;
}

// A blank whose cells all hold "old", so that every write shows.
std::string write_blank(const temp_folder& folder) {
    std::string path = folder.file("info.xlsx");
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet("Info");
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 5; ++column)
            book.text(ws, row, column, "old");
    }
    book.close();
    return path;
}

struct expected_cell {
    std::int64_t row;
    std::int64_t column;
    std::string text;  // cell_text of the value
    value_kind kind;
};

struct info_case {
    const char* name;
    std::string keys;
    std::vector<expected_cell> written;  // every other cell of A1:E25 keeps "old"
};

TEST(GeneralInfo, WritesTheItemsThatTheProfileNames) {
    const std::string header_pairs =
        R"("row_disp_client": 1, "col_disp_client": 2, "row_disp_brand": 2, "col_disp_brand": 2,
           "row_disp_campaign": 3, "col_disp_campaign": 2, "row_disp_start_date": 4,
           "col_disp_start_date": 2, "row_disp_end_date": 5, "col_disp_end_date": 2)";
    const std::string spot_columns =
        R"("col_disp_spot_lab": 1, "col_disp_spot_name": 2, "col_disp_spot_duration": 3)";
    const info_case cases[] = {
        {"no keys", "", {}},
        {"a row key without its column key", R"("row_disp_client": 1, "col_disp_brand": 2)", {}},
        {"every header item",
         header_pairs,
         {{1, 2, "Acme", value_kind::text},
          {2, 2, "Cola", value_kind::text},
          {3, 2, "2024", value_kind::number},
          {4, 2, "2024-05-01 00:00:00", value_kind::date},
          {5, 2, "2024-05-31 00:00:00", value_kind::date}}},
        {"the spot table",
         R"("row_disp_spot_start": 20, )" + spot_columns,
         {{20, 1, "A", value_kind::text},
          {20, 2, "Spring spot", value_kind::text},
          {20, 3, "20", value_kind::number},
          {21, 1, "B", value_kind::text},
          {21, 2, "Summer spot", value_kind::text},
          {21, 3, "None", value_kind::empty},  // an empty duration empties the cell
          {22, 1, "C", value_kind::text},
          {22, 2, "Autumn spot", value_kind::text},
          {22, 3, "15\"", value_kind::text}}},
        {"the spot table with one column",
         R"("row_disp_spot_start": 20, "col_disp_spot_name": 5)",
         {{20, 5, "Spring spot", value_kind::text},
          {21, 5, "Summer spot", value_kind::text},
          {22, 5, "Autumn spot", value_kind::text}}},
        {"a start row without columns", R"("row_disp_spot_start": 20)", {}},
        {"columns without a start row", spot_columns, {}},
        {"the later of two items in one cell wins",
         R"("row_disp_client": 1, "col_disp_client": 1, "row_disp_end_date": 1, "col_disp_end_date": 1,
            "row_disp_spot_start": 1, "col_disp_spot_name": 1)",
         {{1, 1, "Spring spot", value_kind::text},
          {2, 1, "Summer spot", value_kind::text},
          {3, 1, "Autumn spot", value_kind::text}}},
    };
    for (const info_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path = write_blank(folder);
        test_config setup = make_config("{}", "{" + each.keys + "}");
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        fill_general_info(ws, setup.disp, campaign_cover());
        for (std::int64_t row = 1; row <= 25; ++row) {
            for (std::int64_t column = 1; column <= 5; ++column) {
                value expected = make_text("old");
                std::string expected_text = "old";
                for (const expected_cell& written : each.written) {
                    if (written.row == row && written.column == column) {
                        expected_text = written.text;
                        expected.kind = written.kind;
                    }
                }
                value got = cell_value(cell_at(ws, row, column));
                EXPECT_EQ(cell_text(got), expected_text) << row << "," << column;
                EXPECT_EQ(got.kind, expected.kind) << row << "," << column;
            }
        }
    }
}

// The cells that held something else are given back, in the order written;
// an empty cell, or one that holds the very value (a second station of a
// shared sheet writing it again), is none.
TEST(GeneralInfo, GivesTheCellsItWroteOver) {
    temp_folder folder;
    std::string path = folder.file("info.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("Info");
        book.text(ws, 1, 1, "Client:");  // the caption, where the client goes
        book.text(ws, 2, 2, "Cola");     // the brand already
        book.text(ws, 8, 2, "name");     // a spot table cell
    }
    test_config setup = make_config("{}", R"({"row_disp_client": 1, "col_disp_client": 1,
        "row_disp_brand": 2, "col_disp_brand": 2, "row_disp_campaign": 3, "col_disp_campaign": 2,
        "row_disp_spot_start": 8, "col_disp_spot_name": 2})");
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    std::vector<general_info_overwrite> first = fill_general_info(ws, setup.disp, campaign_cover());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].what, "client name");
    EXPECT_EQ(first[0].row_key, "row_disp_client");
    EXPECT_EQ(first[0].sheet, "Info");
    EXPECT_EQ(first[0].row, 1);
    EXPECT_EQ(first[0].column, 1);
    EXPECT_EQ(first[0].held, "Client:");
    EXPECT_EQ(first[1].what, "spot table");
    EXPECT_EQ(first[1].row_key, "row_disp_spot_start");
    EXPECT_EQ(first[1].column_key, "col_disp_spot_name");
    EXPECT_EQ(first[1].held, "name");
    EXPECT_TRUE(fill_general_info(ws, setup.disp, campaign_cover()).empty());
}

TEST(GeneralInfo, WrittenDatesSurviveSaving) {
    temp_folder folder;
    std::string path = write_blank(folder);
    test_config setup = make_config(
        "{}", R"({"row_disp_start_date": 4, "col_disp_start_date": 2, "row_disp_end_date": 5,
                 "col_disp_end_date": 2})");
    std::string saved = folder.file("saved.xlsx");
    {
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        fill_general_info(ws, setup.disp, campaign_cover());
        save_workbook(wb, saved);
    }
    workbook again = open_workbook_cached(saved);
    sheet ws = sheet_at(again, 0);
    EXPECT_TRUE(holds_date(cell_at(ws, 4, 2)));
    EXPECT_EQ(text_at(ws, 4, 2), "2024-05-01 00:00:00");
    EXPECT_EQ(text_at(ws, 5, 2), "2024-05-31 00:00:00");
}

TEST(GeneralInfo, KeysThatAddressNoCellAreFatal) {
    struct fault_case {
        std::string keys;
        const char* message_part;
    };
    const fault_case cases[] = {
        {R"("row_disp_client": 0, "col_disp_client": 2)", "row_disp_client"},
        {R"("row_disp_client": 1, "col_disp_client": -3)", "col_disp_client"},
        {R"("row_disp_brand": "B", "col_disp_brand": 2)", "row_disp_brand"},
        {R"("row_disp_spot_start": 0, "col_disp_spot_lab": 1)", "row_disp_spot_start"},
        {R"("row_disp_spot_start": 3, "col_disp_spot_duration": 2.5)", "col_disp_spot_duration"},
    };
    for (const fault_case& each : cases) {
        SCOPED_TRACE(each.keys);
        temp_folder folder;
        std::string path = write_blank(folder);
        test_config setup = make_config("{}", "{" + each.keys + "}");
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        std::string message =
            fatal_message([&] { fill_general_info(ws, setup.disp, campaign_cover()); });
        EXPECT_NE(message.find(each.message_part), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tvdispo::testing
