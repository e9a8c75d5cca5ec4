#include "cells/decimal_text.h"

#include <gtest/gtest.h>

namespace tvdispo::detail {
namespace {

TEST(DecimalText, WholeNumbersWithinALimit) {
    EXPECT_EQ(decimal_whole("12", 100), 12);
    EXPECT_EQ(decimal_whole(" 7 ", 100), 7);
    EXPECT_EQ(decimal_whole("101", 100), std::nullopt);
    EXPECT_EQ(decimal_whole("99999999999999999999999", INT64_MAX / 10), std::nullopt);
    for (const char* refused : {"", " ", "-1", "+1", "1.0", "1e2", "x"}) {
        EXPECT_EQ(decimal_whole(refused, 100), std::nullopt) << refused;
    }
}

TEST(DecimalText, RealNumbersInSchemaForms) {
    const std::pair<const char*, double> cases[] = {
        {"5", 5},         {"5.0", 5},
        {"-0.25", -0.25}, {"1.5E-3", 0.0015},
        {"+2", 2},        {" 3.5 ", 3.5},
        {".5", 0.5},      {"2.928421387459129E+23", 2.928421387459129e+23},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(decimal_real(text), number) << text;
    for (const char* refused : {"", "NaN", "nan", "INF", "-INF", "1,5", "1e999", "++1", "5x"}) {
        EXPECT_EQ(decimal_real(refused), std::nullopt) << refused;
    }
}

TEST(DecimalText, WritesTheShortestRoundTripForm) {
    EXPECT_EQ(decimal_text(5), "5");
    EXPECT_EQ(decimal_text(0.1), "0.1");
    EXPECT_EQ(decimal_text(-12), "-12");
    EXPECT_EQ(decimal_text(1e16), "1e+16");
    for (double number : {0.1 + 0.2, 20.166666666666668, 45000.854166666664, 1e-300}) {
        EXPECT_EQ(decimal_real(decimal_text(number)), number);
    }
}

}  // namespace
}  // namespace tvdispo::detail
