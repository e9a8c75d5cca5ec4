#include "cells/iso_dates.h"

#include <gtest/gtest.h>

namespace tvdispo::detail {
namespace {

TEST(IsoDates, ReadsDatesDateTimesAndTimes) {
    struct reading {
        const char* text;
        const char* form;  // cell_text of the value
    };
    const reading cases[] = {
        {"2021-01-01", "2021-01-01 00:00:00"},
        {"2021-01-01T10:10:10", "2021-01-01 10:10:10"},
        {"2021-12-31T23:44:51.894", "2021-12-31 23:44:51.894000"},
        {"2014-02-14T08:27:48.765Z", "2014-02-14 08:27:48.765000"},
        {"2014-02-14T08:27:48+01:00", "2014-02-14 08:27:48"},
        {"2020-02-29T00:00", "2020-02-29 00:00:00"},
        {"1899-12-31", "1899-12-31 00:00:00"},
        {"1900-02-29", "1900-02-29 00:00:00"},
        {"10:10:10", "10:10:10"},
        {"23:44:51.894", "23:44:51.894000"},
        {"T20:30", "20:30:00"},
    };
    for (const reading& each : cases) {
        std::optional<date_value> date = iso_date_parse(each.text, false);
        ASSERT_TRUE(date) << each.text;
        EXPECT_EQ(cell_text(make_date(*date)), each.form) << each.text;
    }
}

// Strict-conformance files store elapsed times as durations; they read as a
// serial number of that many days would, in the workbook's date system.
TEST(IsoDates, ReadsDurationsAsSerialNumbersOfDays) {
    struct reading {
        const char* text;
        bool date1904;
        const char* form;
    };
    const reading cases[] = {
        {"PT0H0M0.000S", false, "00:00:00"},
        {"PT36H0M0.000S", false, "1900-01-01 12:00:00"},
        {"PT1440H0M0.000S", false, "1900-02-29 00:00:00"},
        {"PT12H30M", false, "12:30:00"},
        {"P1DT6H", true, "1904-01-02 06:00:00"},
        {"PT90S", false, "00:01:30"},
    };
    for (const reading& each : cases) {
        std::optional<date_value> date = iso_date_parse(each.text, each.date1904);
        ASSERT_TRUE(date) << each.text;
        EXPECT_EQ(cell_text(make_date(*date)), each.form) << each.text;
    }
}

TEST(IsoDates, RefusesWhatIsNoIsoDate) {
    for (const char* text :
         {"", "2021-13-01", "2021-02-30", "2019-02-29", "2021-1-1", "2021-01-01T25:00",
          "2021-01-01T10:60", "10:10:60", "1010", "P", "PT", "P1Y", "P2M", "PT1X", "2021-01-01X",
          "yesterday", "2021-01-01T10:10:10+1"}) {
        EXPECT_FALSE(iso_date_parse(text, false)) << text;
    }
}

}  // namespace
}  // namespace tvdispo::detail
