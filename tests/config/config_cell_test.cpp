#include "config/config_cell.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/fatal_message.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

config_section general_with(const std::string& members) {
    return config_section_named(parse_config(R"({"general": {)" + members + "}}"), "general");
}

// Each bound of a row and of a column, and the numbers just past them.
TEST(ConfigCell, RowsAndColumnsWithinTheSheet) {
    struct bound_case {
        const char* value;
        bool row_ok;
        bool column_ok;
    };
    const bound_case cases[] = {
        {"1", true, true},        {"16384", true, true},     {"16385", true, false},
        {"1048576", true, false}, {"1048577", false, false}, {"0", false, false},
        {"-1", false, false},
    };
    for (const bound_case& each : cases) {
        SCOPED_TRACE(each.value);
        config_section general = general_with(std::string(R"("k": )") + each.value);
        std::int64_t number = std::stoll(each.value);
        if (each.row_ok) {
            EXPECT_EQ(config_row(general, "k"), number);
        } else {
            EXPECT_EQ(fatal_message([&] { config_row(general, "k"); }),
                      std::string("config.json: general.k is ") + each.value +
                          ", but a row of a sheet is counted from 1 to 1048576");
        }
        if (each.column_ok) {
            EXPECT_EQ(config_column(general, "k"), number);
            EXPECT_EQ(config_column_if_present(general, "k"), number);
        } else {
            std::string expected = std::string("config.json: general.k is ") + each.value +
                                   ", but a column of a sheet is counted from 1 to 16384";
            EXPECT_EQ(fatal_message([&] { config_column(general, "k"); }), expected);
            EXPECT_EQ(fatal_message([&] { config_column_if_present(general, "k"); }), expected);
        }
    }
    EXPECT_EQ(config_column_if_present(general_with(""), "k"), std::nullopt);
}

// pair: the cell only when both keys are present, each checked.
TEST(ConfigCell, PairGivesTheCellOfBothKeys) {
    temp_folder folder;
    std::string path = folder.file("one.xlsx");
    {
        xlsx_builder book(path);
        book.add_sheet("TV1");
    }
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    config_section general =
        general_with(R"("r": 2, "c": 3, "zero": 0, "text": "B", "far": 20000)");
    std::optional<cell> found = config_cell_if_pair(ws, general, "r", "c");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->row(), 2);
    EXPECT_EQ(found->column(), 3);
    EXPECT_FALSE(config_cell_if_pair(ws, general, "r", "missing"));
    EXPECT_FALSE(config_cell_if_pair(ws, general, "missing", "c"));
    EXPECT_NE(fatal_message([&] {
                  config_cell_if_pair(ws, general, "zero", "c");
              }).find("general.zero is 0"),
              std::string::npos);
    EXPECT_NE(fatal_message([&] {
                  config_cell_if_pair(ws, general, "r", "far");
              }).find("general.far is 20000, but a column"),
              std::string::npos);
    EXPECT_NE(fatal_message([&] {
                  config_cell_if_pair(ws, general, "r", "text");
              }).find("general.text must be a whole number"),
              std::string::npos);

    // The cell of a given row at an optional column key.
    std::optional<cell> in_row = config_cell_in_row(ws, general, 7, "c");
    ASSERT_TRUE(in_row);
    EXPECT_EQ(in_row->row(), 7);
    EXPECT_EQ(in_row->column(), 3);
    EXPECT_FALSE(config_cell_in_row(ws, general, 7, "missing"));
    EXPECT_NE(fatal_message([&] {
                  config_cell_in_row(ws, general, 7, "far");
              }).find("general.far is 20000, but a column"),
              std::string::npos);
}

}  // namespace
}  // namespace tvdispo::testing
