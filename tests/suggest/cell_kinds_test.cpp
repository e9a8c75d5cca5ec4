#include "suggest/cell_kinds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tvdispo {
namespace {

// A time of day as a cell holds it: a date value of the time-only form.
value time_only(int hour, int minute) {
    date_value d;
    d.time_only = true;
    d.microsecond_of_day = (hour * 60 + minute) * 60'000'000LL;
    return make_date(d);
}

// A date of May 2027 as a cell holds it.
value date_on(int day) {
    date_value d;
    d.year = 2027;
    d.month = 5;
    d.day = day;
    return make_date(d);
}

TEST(CellKinds, TimesAsThePlanAndTheFormsWriteThem) {
    struct row {
        value v;
        time_shape shape;
        bool dot;
    };
    const row rows[] = {
        {make_text("20:00"), time_shape::start, false},
        {make_text(" 7:05 "), time_shape::start, false},
        {make_text("20:00-21:30"), time_shape::interval, false},
        {make_text("20:00 - 21:30 h"), time_shape::interval, false},
        {make_text("20:00:00"), time_shape::start, false},
        {make_text("20.00"), time_shape::start, true},
        {make_text("20.00-21.00"), time_shape::interval, true},
        {time_only(20, 15), time_shape::start, false},
        {date_on(3), time_shape::none, false},  // a day, not a time
        {make_text("20"), time_shape::none, false},
        {make_text("20:0"), time_shape::none, false},
        {make_text("News 20:00"), time_shape::none, false},
        {make_text("20:00-"), time_shape::none, false},
        {make_number(0.5), time_shape::none, false},
    };
    for (const row& r : rows) {
        time_shape_reading reading = time_shape_of(r.v);
        EXPECT_EQ(reading.shape, r.shape) << cell_text(r.v);
        EXPECT_EQ(reading.dot, r.dot) << cell_text(r.v);
    }
}

TEST(CellKinds, DayListsDurationsAndDayNumbers) {
    EXPECT_TRUE(is_day_list(make_text("1,2,3,4,5")));
    EXPECT_TRUE(is_day_list(make_text("6, 7")));
    EXPECT_TRUE(is_day_list(make_number(7)));
    EXPECT_FALSE(is_day_list(make_number(8)));
    EXPECT_FALSE(is_day_list(make_text("1,2,")));
    EXPECT_FALSE(is_day_list(make_text("1-5")));
    EXPECT_FALSE(is_day_list(make_text("8,9")));
    EXPECT_FALSE(is_day_list(make_text("")));

    EXPECT_TRUE(is_duration(make_number(30)));
    EXPECT_TRUE(is_duration(make_text("30''")));
    EXPECT_TRUE(is_duration(make_text("20 sec")));
    EXPECT_FALSE(is_duration(make_number(2.5)));
    EXPECT_FALSE(is_duration(make_text("Spot 1")));
    EXPECT_FALSE(is_duration(make_text("20 x 30")));

    EXPECT_EQ(day_number(make_number(31)), std::optional<int>(31));
    EXPECT_EQ(day_number(make_text("7")), std::optional<int>(7));
    EXPECT_EQ(day_number(date_on(12)), std::optional<int>(12));
    EXPECT_EQ(day_number(make_number(32)), std::nullopt);
    EXPECT_EQ(day_number(make_number(1.5)), std::nullopt);
    EXPECT_EQ(day_number(make_text("Mo")), std::nullopt);
}

TEST(CellKinds, LabelKeysIgnoreCaseBlanksAndTheColon) {
    EXPECT_EQ(label_key("  Klijent: "), "klijent");
    EXPECT_EQ(label_key("START   DATE*"), "start date");
    EXPECT_EQ(label_key("Početak."), "početak");
    EXPECT_EQ(label_key(""), "");
}

}  // namespace
}  // namespace tvdispo
