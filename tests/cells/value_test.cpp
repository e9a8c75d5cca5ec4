#include "cells/value.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errors/fatal_error.h"

namespace tvdispo {
namespace {

date_value date_time(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                     int second = 0, std::int64_t microsecond = 0) {
    date_value date;
    date.year = year;
    date.month = month;
    date.day = day;
    date.microsecond_of_day = ((hour * 60 + minute) * 60 + second) * 1'000'000LL + microsecond;
    return date;
}

date_value time_only(int hour, int minute, int second = 0, std::int64_t microsecond = 0) {
    date_value date;
    date.time_only = true;
    date.microsecond_of_day = ((hour * 60 + minute) * 60 + second) * 1'000'000LL + microsecond;
    return date;
}

struct real_case {
    double number;
    const char* text;
};

TEST(RealText, ShortestRoundTripPositionalOrWithExponent) {
    const std::vector<real_case> cases = {
        {2.5, "2.5"},
        {20.0, "20.0"},
        {20.5, "20.5"},
        {0.1, "0.1"},
        {7.083333333333333, "7.083333333333333"},
        {20.166666666666668, "20.166666666666668"},
        {23.983333333333334, "23.983333333333334"},
        {25.25, "25.25"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-12.0, "-12.0"},
        {-0.5, "-0.5"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00009999, "9.999e-05"},
        {1e-05, "1e-05"},
        {1.5e-300, "1.5e-300"},
        {5e-324, "5e-324"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {-1.5e16, "-1.5e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {123456789012345.6, "123456789012345.6"},
        {2.928421387459129e+23, "2.928421387459129e+23"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {100.0, "100.0"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const real_case& c : cases) {
        EXPECT_EQ(real_text(c.number), c.text) << c.text;
    }
}

TEST(RealText, EveryFiniteTextReadsBackAsTheSameDouble) {
    const std::vector<double> numbers = {0.1 + 0.2,
                                         1.0 / 3,
                                         2.0 / 3 * 1e-5,
                                         12345.678e10,
                                         std::nextafter(1e16, 0.0),
                                         1e-4,
                                         std::nextafter(1e-4, 0.0),
                                         4.35,
                                         1e22,
                                         123e-20};
    for (double number : numbers) {
        EXPECT_EQ(std::stod(real_text(number)), number) << real_text(number);
    }
}

struct text_case {
    value v;
    const char* text;
};

TEST(CellText, TextFormOfEveryKind) {
    const std::vector<text_case> cases = {
        {make_empty(), "None"},
        {make_text("  News "), "  News "},
        {make_text(""), ""},
        {make_text("None"), "None"},
        {make_number(24), "24"},
        {make_number(7), "7"},
        {make_number(-12), "-12"},
        {make_number(5.0), "5"},
        {make_number(-0.0), "0"},
        {make_number(2.5), "2.5"},
        {make_number(0.1), "0.1"},
        {make_number(9999999999999998.0), "9999999999999998"},
        {make_number(1e16), "1e+16"},
        {make_number(-1e16), "-1e+16"},
        {make_number(1e-05), "1e-05"},
        {make_number(2.928421387459129e+23), "2.928421387459129e+23"},
        {make_number(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {make_number(std::numeric_limits<double>::infinity()), "inf"},
        {make_date(date_time(2024, 5, 6)), "2024-05-06 00:00:00"},
        {make_date(date_time(2024, 5, 6, 14, 30, 0, 123000)), "2024-05-06 14:30:00.123000"},
        {make_date(date_time(2737908906, 12, 26)), "2737908906-12-26 00:00:00"},
        {make_date(date_time(33, 1, 2)), "0033-01-02 00:00:00"},
        {make_date(date_time(-1, 1, 2)), "-0001-01-02 00:00:00"},
        {make_date(time_only(20, 30)), "20:30:00"},
        {make_date(time_only(14, 30, 0, 500000)), "14:30:00.500000"},
        {make_date(time_only(23, 59, 59, 999000)), "23:59:59.999000"},
        {make_calendar_date({2024, 3, 31}), "2024-03-31 00:00:00"},
        {make_boolean(true), "TRUE"},
        {make_boolean(false), "FALSE"},
        {make_error("#N/A"), "#N/A"},
        {make_formula("SUM(A1:A3)"), "=SUM(A1:A3)"},
        {make_unwritable("[1,2]"), "[1,2]"},
    };
    for (const text_case& c : cases) {
        EXPECT_EQ(cell_text(c.v), c.text) << c.text;
    }
}

TEST(CalendarDateText, PadsMonthAndDayAndKeepsLongYears) {
    EXPECT_EQ(calendar_date_text({2024, 5, 6}), "2024-05-06");
    EXPECT_EQ(calendar_date_text({12345, 12, 31}), "12345-12-31");
    EXPECT_EQ(calendar_date_text({0, 1, 1}), "0000-01-01");
}

TEST(ValueEquality, SameKindAndSameValue) {
    EXPECT_EQ(make_empty(), make_empty());
    EXPECT_EQ(make_text("A"), make_text("A"));
    EXPECT_NE(make_text("A"), make_text("a"));
    EXPECT_NE(make_text("A"), make_text("A "));
    EXPECT_EQ(make_number(7), make_number(7.0));
    EXPECT_NE(make_number(7), make_text("7"));
    EXPECT_NE(make_text(""), make_empty());
    EXPECT_NE(make_number(0), make_empty());
    EXPECT_NE(make_text("None"), make_empty());
    EXPECT_NE(make_number(std::nan("")), make_number(std::nan("")));
    EXPECT_EQ(make_date(date_time(2024, 5, 6, 20, 30)), make_date(date_time(2024, 5, 6, 20, 30)));
    EXPECT_NE(make_date(date_time(2024, 5, 6, 20, 30)), make_date(date_time(2024, 5, 7, 20, 30)));
    EXPECT_NE(make_date(date_time(2024, 5, 6)), make_date(time_only(0, 0)));
    EXPECT_EQ(make_date(time_only(20, 30)), make_date(time_only(20, 30)));
    EXPECT_EQ(make_calendar_date({2024, 5, 6}), make_date(date_time(2024, 5, 6)));
    EXPECT_EQ(make_boolean(true), make_boolean(true));
    EXPECT_NE(make_boolean(true), make_boolean(false));
    EXPECT_NE(make_boolean(true), make_text("TRUE"));
    EXPECT_NE(make_error("#N/A"), make_formula("#N/A"));
    EXPECT_NE(make_unwritable("[1]"), make_text("[1]"));
    EXPECT_NE(make_unwritable("true"), make_boolean(true));
    EXPECT_TRUE(is_empty(make_empty()));
    EXPECT_FALSE(is_empty(make_text("")));
}

TEST(DateLess, ChronologicalWithTimesOfDayFirst) {
    EXPECT_TRUE(date_less(date_time(2024, 5, 6, 20, 30), date_time(2024, 5, 6, 20, 31)));
    EXPECT_TRUE(date_less(date_time(2024, 5, 6, 23, 59), date_time(2024, 5, 7)));
    EXPECT_TRUE(date_less(date_time(2024, 4, 30), date_time(2024, 5, 1)));
    EXPECT_TRUE(date_less(date_time(2023, 12, 31), date_time(2024, 1, 1)));
    EXPECT_FALSE(date_less(date_time(2024, 5, 6), date_time(2024, 5, 6)));
    EXPECT_TRUE(date_less(time_only(23, 0), date_time(1900, 1, 1)));
    EXPECT_FALSE(date_less(date_time(1900, 1, 1), time_only(0, 0)));
    EXPECT_TRUE(date_less(time_only(1, 0), time_only(2, 0)));
}

TEST(CalendarDateOf, GivesTheDateAndRefusesATimeOfDay) {
    calendar_date date = calendar_date_of(date_time(2024, 5, 6, 20, 30), "start date");
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 6);
    try {
        calendar_date_of(time_only(20, 30), "cell B7 of sheet TV A");
        FAIL() << "a time of day has no calendar date";
    } catch (const fatal_error& error) {
        EXPECT_NE(std::string(error.what()).find("cell B7 of sheet TV A"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("20:30:00"), std::string::npos);
    }
}

struct serial_case {
    double serial;
    bool date1904;
    const char* text;
};

TEST(DateFromSerial, BothSystemsLeapDayRoundingAndHugeSerials) {
    const std::vector<serial_case> cases = {
        {1, false, "1900-01-01 00:00:00"},
        {2, false, "1900-01-02 00:00:00"},
        {59, false, "1900-02-28 00:00:00"},
        {60, false, "1900-02-29 00:00:00"},
        {60.5, false, "1900-02-29 12:00:00"},
        {61, false, "1900-03-01 00:00:00"},
        {1.5, false, "1900-01-01 12:00:00"},
        {36526, false, "2000-01-01 00:00:00"},
        {45418, false, "2024-05-06 00:00:00"},
        {2958465, false, "9999-12-31 00:00:00"},
        {2958466, false, "10000-01-01 00:00:00"},
        {1e12, false, "2737908906-12-26 00:00:00"},
        {0, true, "00:00:00"},
        {1, true, "1904-01-02 00:00:00"},
        {43956, true, "2024-05-06 00:00:00"},
        {1.5, true, "1904-01-02 12:00:00"},
        {0.5, false, "12:00:00"},
        {0.5, true, "12:00:00"},
        {0, false, "00:00:00"},
        {20.5 / 24, false, "20:30:00"},
        {0.6041666666666666, false, "14:30:00"},
        {(14 * 3600 + 30 * 60 + 0.5) / 86400, false, "14:30:00.500000"},
        {(14 * 3600 + 30 * 60 + 0.1234) / 86400, false, "14:30:00.123000"},
        {(14 * 3600 + 30 * 60 + 0.1236) / 86400, false, "14:30:00.124000"},
        {0.9999999999, false, "00:00:00"},
        {-0.25, false, "18:00:00"},
        {-1.25, false, "18:00:00"},
        {-0.0, false, "00:00:00"},
        {45418.9999999999, false, "2024-05-07 00:00:00"},
        {59.99999999999, false, "1900-02-29 00:00:00"},
        {36.0 / 24 + 1 - 1, false, "1900-01-01 12:00:00"},
    };
    for (const serial_case& c : cases) {
        EXPECT_EQ(cell_text(make_date(date_from_serial(c.serial, c.date1904))), c.text)
            << c.serial << (c.date1904 ? " (1904)" : " (1900)");
    }
}

TEST(DateFromSerial, EveryWholeSecondOfADayIsExact) {
    for (int second = 0; second < 86400; ++second) {
        double serial = 45418 + second / 86400.0;
        date_value date = date_from_serial(serial, false);
        ASSERT_EQ(date.microsecond_of_day, second * 1'000'000LL) << second;
        ASSERT_EQ(date.day, 6);
        date_value time = date_from_serial(second / 86400.0, false);
        ASSERT_EQ(time.microsecond_of_day, second * 1'000'000LL) << second;
    }
}

TEST(DateFromSerial, RefusesWhatNoDateCanHold) {
    const std::vector<double> serials = {std::nan(""), std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(), 1e19, -1e300};
    for (double serial : serials) {
        try {
            date_from_serial(serial, false, "plan.xlsx, sheet TV A, cell C3");
            FAIL() << serial;
        } catch (const fatal_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("plan.xlsx, sheet TV A, cell C3: ", 0), 0u);
        }
    }
    EXPECT_EQ(date_from_serial(-1e12, false).time_only, true);
    EXPECT_EQ(date_from_serial(8.9e18, false).year > 2e16, true);
}

TEST(SerialFromDate, InverseOfDateFromSerial) {
    const std::vector<date_value> dates = {
        date_time(1900, 1, 1),
        date_time(1900, 2, 28, 23, 59, 59),
        date_time(1900, 2, 29),
        date_time(1900, 3, 1),
        date_time(2024, 2, 29, 20, 30),
        date_time(2024, 5, 6, 14, 30, 0, 500000),
        date_time(9999, 12, 31, 23, 59, 59),
        date_time(2737908906, 12, 26),
        time_only(0, 0),
        time_only(20, 30),
        time_only(23, 59, 59, 999000),
    };
    for (bool date1904 : {false, true}) {
        for (const date_value& date : dates) {
            if (date1904 && !date.time_only && date.year == 1900)
                continue;
            double serial = serial_from_date(date, date1904);
            EXPECT_EQ(make_date(date_from_serial(serial, date1904)), make_date(date))
                << cell_text(make_date(date)) << (date1904 ? " (1904)" : " (1900)");
        }
    }
    EXPECT_EQ(serial_from_date(date_time(1900, 2, 29), false), 60);
    EXPECT_EQ(serial_from_date(date_time(1900, 3, 1), false), 61);
    EXPECT_EQ(serial_from_date(date_time(2024, 5, 6, 12), false), 45418.5);
    EXPECT_EQ(serial_from_date(date_time(2024, 5, 6), true), 43956);
    EXPECT_EQ(serial_from_date(time_only(18, 0), true), 0.75);
}

TEST(SerialFromDate, RefusesDatesBeforeTheSystemsFirstDay) {
    EXPECT_THROW(serial_from_date(date_time(1899, 12, 31), false), fatal_error);
    EXPECT_THROW(serial_from_date(date_time(1904, 1, 1), true), fatal_error);
    EXPECT_EQ(serial_from_date(date_time(1904, 1, 2), true), 1);
}

}  // namespace
}  // namespace tvdispo
