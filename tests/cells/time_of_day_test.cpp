#include "cells/time_of_day.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "errors/fatal_error.h"
#include "support/fatal_message.h"

namespace tvdispo {
namespace {

using tvdispo::testing::fatal_message;

using ::testing::HasSubstr;

time_of_day read_time(const std::string& text) {
    return fixed_time_from_string(text, "%H:%M", nullptr);
}

struct reading_case {
    std::string text;
    double hours;
};

TEST(FixedTimeFromString, ReadsHoursAndMinutes) {
    const std::vector<reading_case> cases = {
        {"20:30", 20.5},
        {"20:30:00", 20.5},
        {"20:30:59:junk", 20.5},  // fields after the minutes are not read
        {"  20:30 h ", 20.5},
        {"\u00a020:30\u00a0", 20.5},
        {"\t20:30\n", 20.5},
        {"7:05", 7.083333333333333},
        {"7:5", 7.083333333333333},
        {"07:05", 7.083333333333333},
        {"25:15", 25.25},
        {"20:75", 21.25},
        {"20:29.5", 20.5},  // halves go to the even neighbour
        {"20:30.5", 20.5},
        {"20:31.5", 20 + 32.0 / 60},
        {"20:29.50001", 20.5},
        {"20:30.49999", 20.5},
        {"0:00", 0.0},
        {"+20:30", 20.5},
        {"-5:30", -4.5},  // hours + minutes / 60, taken literally
        {"20:-30", 19.5},
        {"20:+30", 20.5},
        {"20:.5", 20.0},
        {"20:30.", 20.5},
        {"20:3e1", 20.5},
        {"20:3E+1", 20.5},
        {"20:1e-400", 20.0},  // too small to be told from 0
        {"23:59", 23.983333333333334},
        {"100:30", 100.5},
        {"9223372036854775807:00", 9223372036854775807.0},
    };
    for (const reading_case& test : cases) {
        time_of_day time = read_time(test.text);
        EXPECT_EQ(time.current, time_of_day::state::hours) << test.text;
        EXPECT_EQ(time.hours, test.hours) << test.text;
    }
}

TEST(FixedTimeFromString, NoneExactlyIsAbsent) {
    EXPECT_EQ(read_time("None").current, time_of_day::state::absent);
    // The formats are not consulted, the fallback included.
    std::string fallback = "%H.%M";
    EXPECT_EQ(fixed_time_from_string("20:30", "anything", &fallback).hours, 20.5);
    EXPECT_EQ(fixed_time_from_string("None", "", &fallback).current, time_of_day::state::absent);
}

TEST(FixedTimeFromString, TextsOfAnotherFormAreFatalErrorsNamingTheText) {
    const std::vector<std::string> cases = {
        "",       " ",        "\u00a0",  " None",   "None ",  "none",        "20",
        "20.30",  "20h",      "20h:30",  "8 PM",    "20 :30", "20: 30",      "20:",
        "20:xx",  "20:30h",   ":30",     "+:30",    "-:30",   "2 0:30",      "20:inf",
        "20:nan", "20:0x1e",  "20:1e",   "20:1e+",  "20:.",   "20:30-21:00", "20:1_0",
        "٢٠:٣٠",  "20:1e999", "0x14:30", "20.0:30", "20,30",  "20:30,5",
    };
    for (const std::string& text : cases) {
        EXPECT_THAT(fatal_message([&] { read_time(text); }),
                    HasSubstr("cannot read the time \"" + text + "\""))
            << text;
    }
    EXPECT_EQ(fatal_message([] { read_time("20.30"); }),
              "cannot read the time \"20.30\": expected hours:minutes such as 20:30");
    EXPECT_EQ(fatal_message([] { read_time("99999999999999999999:30"); }),
              "cannot read the time \"99999999999999999999:30\": the hours are too large");
    EXPECT_EQ(fatal_message([] { read_time("20:1e999"); }),
              "cannot read the time \"20:1e999\": the minutes are too large");
    EXPECT_EQ(
        fatal_message([] { fixed_time_from_string("20h", "%H:%M", nullptr, "sheet A, cell C4"); }),
        "sheet A, cell C4: cannot read the time \"20h\": expected hours:minutes such as 20:30");
}

struct format_case {
    double hours;
    std::string text;
};

TEST(FormatTimeOfDay, TwoDigitsEachAndReadsBackTheSame) {
    const std::vector<format_case> cases = {
        {20.5, "20:30"},   {7.083333333333333, "07:05"},
        {25.25, "25:15"},  {0.0, "00:00"},
        {100.5, "100:30"}, {23.983333333333334, "23:59"},
        {21.25, "21:15"},  {-0.0, "00:00"},
        {-4.5, "-05:30"},  {-0.25, "-01:45"},
        {-5.0, "-05:00"},  {-100.0, "-100:00"},
    };
    for (const format_case& test : cases) {
        EXPECT_EQ(format_time_of_day(time_in_hours(test.hours)), test.text) << test.hours;
        EXPECT_EQ(read_time(test.text), time_in_hours(test.hours)) << test.text;
    }
}

TEST(FormatTimeOfDay, MinutesRoundHalfToEvenAndCarryIntoTheHour) {
    EXPECT_EQ(format_time_of_day(time_in_hours(20 + 29.5 / 60)), "20:30");
    EXPECT_EQ(format_time_of_day(time_in_hours(20 + 59.7 / 60)), "21:00");
    EXPECT_EQ(format_time_of_day(time_in_hours(1e300)).substr(0, 3), "100");
}

// What the programme row copy writes, the matcher reads back and compares.
TEST(FormatTimeOfDay, EveryReadableTimeRoundTrips) {
    for (int hours = -30; hours <= 200; ++hours) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            std::string text = std::to_string(hours) + ":" + std::to_string(minutes);
            time_of_day time = read_time(text);
            ASSERT_EQ(read_time(format_time_of_day(time)), time) << text;
            if (hours >= 0) {
                char expected[32];
                std::snprintf(expected, sizeof expected, "%02d:%02d", hours, minutes);
                ASSERT_EQ(format_time_of_day(time), expected) << text;
            }
        }
    }
}

TEST(FormatTimeOfDay, AbsentUntimedAndNonFiniteAreFatalErrors) {
    EXPECT_THROW(format_time_of_day(time_absent()), fatal_error);
    EXPECT_THROW(format_time_of_day(time_untimed()), fatal_error);
    EXPECT_THROW(format_time_of_day(time_in_hours(std::numeric_limits<double>::infinity())),
                 fatal_error);
    EXPECT_THROW(format_time_of_day(time_in_hours(std::nan(""))), fatal_error);
}

TEST(TimeOfDay, EqualityByStateAndHours) {
    EXPECT_EQ(time_untimed(), time_untimed());
    EXPECT_EQ(time_absent(), time_absent());
    EXPECT_EQ(time_in_hours(20.5), time_in_hours(20.5));
    EXPECT_EQ(read_time("7:05"), read_time("7:5"));
    EXPECT_NE(time_in_hours(20.5), time_in_hours(20.0));
    EXPECT_NE(time_in_hours(20.5), time_untimed());
    EXPECT_NE(time_absent(), time_untimed());
    EXPECT_NE(time_in_hours(0), time_absent());
    EXPECT_NE(time_in_hours(0), time_untimed());
}

TEST(TimeOfDay, EarlierOnlyBetweenTwoHoursValues) {
    EXPECT_TRUE(is_earlier(time_in_hours(20.0), time_in_hours(20.5)));
    EXPECT_FALSE(is_earlier(time_in_hours(20.5), time_in_hours(20.0)));
    EXPECT_FALSE(is_earlier(time_in_hours(20.5), time_in_hours(20.5)));
    EXPECT_TRUE(is_earlier(read_time("23:59"), read_time("25:15")));
    EXPECT_FALSE(is_earlier(time_untimed(), time_untimed()));
    EXPECT_FALSE(is_earlier(time_absent(), time_absent()));
    EXPECT_FALSE(is_earlier(time_untimed(), time_in_hours(1)));
    EXPECT_FALSE(is_earlier(time_in_hours(1), time_untimed()));
    EXPECT_FALSE(is_earlier(time_absent(), time_in_hours(1)));
    EXPECT_FALSE(is_earlier(time_in_hours(1), time_absent()));
}

// The local date-time of the epoch, computed here independently of the code
// under test.
std::string local_epoch() {
    std::time_t epoch = 0;
    std::tm local{};
    localtime_r(&epoch, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

TEST(TimeMessageText, HoursAsRealNumbersNoneAndTheLocalEpoch) {
    EXPECT_EQ(time_message_text(read_time("20:00")) + "-" + time_message_text(read_time("20:30")),
              "20.0-20.5");
    EXPECT_EQ(time_message_text(read_time("7:05")), "7.083333333333333");
    EXPECT_EQ(time_message_text(time_absent()), "None");
    EXPECT_EQ(time_message_text(time_untimed()), local_epoch());
    EXPECT_THAT(time_message_text(time_untimed()), ::testing::StartsWith("19"));
}

// A zone one hour east of UTC, written as a POSIX rule so that no zone data is
// needed; the previous zone comes back afterwards.
TEST(TimeMessageText, UntimedReadsInTheMachinesTimeZone) {
    const char* previous = std::getenv("TZ");
    std::string saved = previous ? previous : "";
    setenv("TZ", "XYZ-1", 1);
    tzset();
    std::string text = time_message_text(time_untimed());
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(text, "1970-01-01 01:00:00");
}

}  // namespace
}  // namespace tvdispo
