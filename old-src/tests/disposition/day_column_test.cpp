#include "disposition/day_column.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tvdispo::testing {
namespace {

std::int64_t or_zero(const std::optional<std::int64_t>& row) {
    return row ? *row : 0;
}

TEST(DayColumn, SlotsAreNumberedOncePerStartTimeAndShow) {
    day_column_slots slots;
    int news_at_eight = day_column_slot_number(slots, time_in_hours(20.0), "news");
    EXPECT_EQ(day_column_slot_number(slots, time_in_hours(20.0), "news"), news_at_eight);
    EXPECT_NE(day_column_slot_number(slots, time_in_hours(20.5), "news"), news_at_eight);
    EXPECT_NE(day_column_slot_number(slots, time_in_hours(20.0), "film"), news_at_eight);
    // Untimed and absent times are equal only to themselves, whatever their hours field.
    int untimed = day_column_slot_number(slots, time_untimed(), "news");
    EXPECT_NE(untimed, day_column_slot_number(slots, time_absent(), "news"));
    EXPECT_EQ(day_column_slot_find(slots, time_of_day{time_of_day::state::untimed, 7}, "news"),
              untimed);
    EXPECT_EQ(day_column_slot_find(slots, time_in_hours(-0.0), "news"),
              day_column_slot_find(slots, time_in_hours(0.0), "news"));
    EXPECT_EQ(day_column_slot_find(slots, time_in_hours(21.0), "news"), -1);
    // A time equal to no time (NaN hours) has no slot.
    EXPECT_EQ(day_column_slot_number(slots, time_in_hours(std::nan("")), "news"), -1);
}

TEST(DayColumn, RulesFindTheTopmostRowLeft) {
    day_column_slots slots;
    int news = day_column_slot_number(slots, time_in_hours(20.0), "news");
    int film = day_column_slot_number(slots, time_in_hours(21.0), "film");
    day_column column;
    day_column_add(column, 2, 2, time_in_hours(21.0), film);
    day_column_add(column, 3, 3, time_in_hours(20.0), news);
    day_column_add(column, 5, 7, time_in_hours(20.0), news);  // three rows alike
    day_column_add(column, 8, 8, time_untimed(), -1);

    EXPECT_EQ(or_zero(day_column_first_exact(column, news)), 3);
    EXPECT_EQ(or_zero(day_column_first_exact(column, -1)), 0);
    // The relaxed rule takes the topmost row not earlier, not the nearest time.
    EXPECT_EQ(or_zero(day_column_first_relaxed(column, time_in_hours(19.5))), 2);
    EXPECT_EQ(or_zero(day_column_first_relaxed(column, time_in_hours(21.5))), 8);
    EXPECT_EQ(or_zero(day_column_first_relaxed(column, time_untimed())), 2);

    // Taking rows: the run of three gives its rows one by one from the top.
    day_column_take(column, 3);
    EXPECT_EQ(or_zero(day_column_first_exact(column, news)), 5);
    EXPECT_EQ(day_column_place_of(column, 5), day_column_place::front);
    EXPECT_EQ(day_column_place_of(column, 6), day_column_place::inside);
    EXPECT_EQ(day_column_place_of(column, 4), day_column_place::outside);
    EXPECT_EQ(day_column_place_of(column, 3), day_column_place::outside);
    for (std::int64_t row : {5, 6, 7}) {
        EXPECT_EQ(or_zero(day_column_first_exact(column, news)), row);
        day_column_take(column, row);
    }
    EXPECT_EQ(or_zero(day_column_first_exact(column, news)), 0);
    EXPECT_EQ(or_zero(day_column_first_relaxed(column, time_in_hours(20.0))), 2);
    day_column_take(column, 2);
    EXPECT_EQ(or_zero(day_column_first_relaxed(column, time_in_hours(20.0))), 8);
    EXPECT_EQ(or_zero(day_column_first_exact(column, film)), 0);
    day_column_take(column, 8);
    EXPECT_EQ(or_zero(day_column_first_relaxed(column, time_untimed())), 0);
}

// Many runs, past the first capacities of the tree: the relaxed rule still
// gives what a look at every run from the top gives.
TEST(DayColumn, RelaxedRuleOverManyRuns) {
    day_column column;
    std::vector<double> hours;
    for (int run = 0; run < 300; ++run) {
        hours.push_back((run * 37) % 100 / 4.0);
        day_column_add(column, 10 + 2 * run, 10 + 2 * run, time_in_hours(hours.back()), -1);
    }
    std::vector<bool> taken(hours.size(), false);
    for (double wanted : {0.0, 12.5, 24.75, 30.0, 3.25, 24.75, 24.75, 18.0}) {
        SCOPED_TRACE(wanted);
        std::int64_t expected = 0;
        for (std::size_t run = 0; run < hours.size(); ++run) {
            if (!taken[run] && hours[run] >= wanted) {
                expected = 10 + 2 * static_cast<std::int64_t>(run);
                break;
            }
        }
        std::int64_t found = or_zero(day_column_first_relaxed(column, time_in_hours(wanted)));
        ASSERT_EQ(found, expected);
        if (found != 0) {
            day_column_take(column, found);
            taken[static_cast<std::size_t>((found - 10) / 2)] = true;
        }
    }
}

}  // namespace
}  // namespace tvdispo::testing
