#include "cells/cell_coordinates.h"

#include <gtest/gtest.h>

#include "cells/workbook.h"

namespace tvdispo::detail {
namespace {

TEST(CellCoordinates, ColumnLettersCountInBase26WithoutZero) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "A"},   {26, "Z"},   {27, "AA"},   {28, "AB"},     {52, "AZ"},
        {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
    };
    for (const auto& [column, letters] : cases) {
        EXPECT_EQ(column_letters(column), letters);
        EXPECT_EQ(column_from_letters(letters), column) << letters;
    }
    EXPECT_EQ(column_from_letters("ab"), 28);
}

TEST(CellCoordinates, ReadsReferencesInsideTheFormatOnly) {
    struct reading {
        const char* reference;
        std::int64_t row;  // 0: refused
        std::int64_t column;
    };
    const reading cases[] = {
        {"A1", 1, 1},
        {"AB17", 17, 28},
        {"XFD1048576", 1048576, 16384},
        {"aaa5", 5, 703},
        {"XFE1", 0, 0},
        {"A1048577", 0, 0},
        {"A0", 0, 0},
        {"A01", 0, 0},
        {"1A", 0, 0},
        {"A", 0, 0},
        {"12", 0, 0},
        {"", 0, 0},
        {"$A$1", 0, 0},
        {"A1 ", 0, 0},
        {"ABCD1", 0, 0},
        {"A99999999999999999999", 0, 0},
    };
    for (const reading& each : cases) {
        std::optional<cell_position> position = parse_cell_reference(each.reference);
        if (each.row == 0) {
            EXPECT_FALSE(position) << each.reference;
        } else {
            ASSERT_TRUE(position) << each.reference;
            EXPECT_EQ(position->row, each.row) << each.reference;
            EXPECT_EQ(position->column, each.column) << each.reference;
        }
    }
}

TEST(CellCoordinates, RangesReadInEitherCornerOrder) {
    std::optional<cell_range> range = parse_cell_range("C3:A1");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first.row, 1);
    EXPECT_EQ(range->first.column, 1);
    EXPECT_EQ(range->last.row, 3);
    EXPECT_EQ(range->last.column, 3);
    std::optional<cell_range> single = parse_cell_range("B2");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->last.column, 2);
    EXPECT_FALSE(parse_cell_range("A1:"));
    EXPECT_FALSE(parse_cell_range("A1:B"));
}

TEST(CellCoordinates, ReferenceOfAPosition) {
    EXPECT_EQ(cell_reference(1, 1), "A1");
    EXPECT_EQ(cell_reference(2, 3), "C2");
    EXPECT_EQ(cell_reference(17, 28), "AB17");
    EXPECT_EQ(cell_reference(5, 703), "AAA5");
}

}  // namespace
}  // namespace tvdispo::detail
