#include "cells/formula_references.h"

#include <gtest/gtest.h>

namespace tvdispo::detail {
namespace {

TEST(FormulaReferences, MovesRelativeReferencesOnly) {
    struct shift {
        const char* formula;
        std::int64_t rows;
        std::int64_t columns;
        const char* moved;
    };
    const shift cases[] = {
        {"B1*2", 1, 0, "B2*2"},
        {"SUM(A1:B2)", 2, 1, "SUM(B3:C4)"},
        {"$A$1+A$1+$A1", 3, 3, "$A$1+D$1+$A4"},
        {"Sheet2!C3", 1, 1, "Sheet2!D4"},
        {"'My Sheet'!A1&\"A1\"", 1, 0, "'My Sheet'!A2&\"A1\""},
        {"'It''s'!A1", 0, 1, "'It''s'!B1"},
        {"SUM(A:A)+SUM(1:1)", 1, 1, "SUM(B:B)+SUM(2:2)"},
        {"SUM($A:B)", 0, 1, "SUM($A:C)"},
        {"LOG10(A1)", 1, 0, "LOG10(A2)"},
        {"_xlfn.XLOOKUP(A1,B:B,C:C)", 1, 0, "_xlfn.XLOOKUP(A2,B:B,C:C)"},
        {"Table1[[#This Row],[A1]]+A1", 1, 0, "Table1[[#This Row],[A1]]+A2"},
        {"[1]Sheet1!A1", 1, 0, "[1]Sheet1!A2"},
        {"IF(A1=#N/A,1E+5,1.5E-3)", 1, 0, "IF(A2=#N/A,1E+5,1.5E-3)"},
        {"A1*TRUE+rate2020", 1, 0, "A2*TRUE+rate2020"},
        {"AB1!A1", 1, 0, "AB1!A2"},
        {"Sheet1:Sheet3!A1", 1, 0, "Sheet1:Sheet3!A2"},
        {"XFD1+A1048576", 1, 1, "#REF!+#REF!"},
        {"A1:B2", 0, 16383, "#REF!"},
        {"2*3", 1, 1, "2*3"},
        {"", 1, 1, ""},
    };
    for (const shift& each : cases) {
        EXPECT_EQ(formula_shift(each.formula, each.rows, each.columns), each.moved) << each.formula;
    }
}

}  // namespace
}  // namespace tvdispo::detail
