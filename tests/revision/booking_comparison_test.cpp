#include "revision/booking_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvdispo::testing {
namespace {

// A booking of label `label` on day `day` of June 2024 in form row `row`;
// day 1 stands in column D.
form_booking booked(const std::string& label, int day, std::int64_t row) {
    return {make_text(label), {2024, 6, day}, "news", time_in_hours(20), "TV1", row, 3 + day};
}

// A booking as the cases write it: "A d1 r4".
std::string place(const form_booking& booking) {
    return cell_text(booking.label) + " d" + std::to_string(booking.date.day) + " r" +
           std::to_string(booking.row);
}

std::string shown(const form_change& change) {
    switch (change.kind) {
        case change_kind::added:
            return "added " + place(change.after);
        case change_kind::cancelled:
            return "cancelled " + place(change.before);
        case change_kind::moved:
            return "moved " + place(change.before) + " > " + place(change.after);
        case change_kind::unchanged:
            return "unchanged " + place(change.after);
    }
    return "";
}

TEST(BookingComparison, EditsBetweenTwoForms) {
    struct edit_case {
        std::string name;
        std::vector<form_booking> before;
        std::vector<form_booking> after;
        std::vector<std::string> expected;
    };
    const edit_case cases[] = {
        {"nothing changed",
         {booked("A", 1, 4), booked("B", 2, 5)},
         {booked("B", 2, 5), booked("A", 1, 4)},
         {"unchanged A d1 r4", "unchanged B d2 r5"}},
        {"one spot added",
         {booked("A", 1, 4)},
         {booked("A", 1, 4), booked("A", 3, 4)},
         {"unchanged A d1 r4", "added A d3 r4"}},
        {"one spot cancelled",
         {booked("A", 1, 4), booked("B", 3, 4)},
         {booked("A", 1, 4)},
         {"unchanged A d1 r4", "cancelled B d3 r4"}},
        {"moved a day", {booked("A", 1, 4)}, {booked("A", 3, 4)}, {"moved A d1 r4 > A d3 r4"}},
        {"moved to another row",
         {booked("A", 1, 4)},
         {booked("A", 1, 6)},
         {"moved A d1 r4 > A d1 r6"}},
        {"another label in the same cell",
         {booked("A", 1, 4)},
         {booked("B", 1, 4)},
         {"cancelled A d1 r4", "added B d1 r4"}},
        {"another day and another row is no move",
         {booked("A", 1, 4)},
         {booked("A", 2, 5)},
         {"cancelled A d1 r4", "added A d2 r5"}},
        {"another label is no move",
         {booked("A", 1, 4)},
         {booked("B", 3, 4)},
         {"cancelled A d1 r4", "added B d3 r4"}},
        {"the nearest row is paired",
         {booked("A", 1, 4), booked("A", 1, 9)},
         {booked("A", 1, 7)},
         {"cancelled A d1 r4", "moved A d1 r9 > A d1 r7"}},
        {"moves are paired one to one, nearest first",
         {booked("A", 5, 4), booked("A", 6, 4)},
         {booked("A", 7, 4)},
         {"cancelled A d5 r4", "moved A d6 r4 > A d7 r4"}},
        {"two moves each to its nearest",
         {booked("A", 1, 4), booked("A", 10, 4)},
         {booked("A", 9, 4), booked("A", 2, 4)},
         {"moved A d1 r4 > A d2 r4", "moved A d10 r4 > A d9 r4"}},
        {"an earlier form without bookings", {}, {booked("A", 2, 4)}, {"added A d2 r4"}},
        {"a new form without bookings", {booked("A", 2, 4)}, {}, {"cancelled A d2 r4"}},
    };
    for (const edit_case& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<std::string> changes;
        for (const form_change& change : compare_bookings(each.before, each.after))
            changes.push_back(shown(change));
        EXPECT_EQ(changes, each.expected);
    }
}

TEST(BookingComparison, CountsAndStationsCompareWithTheirOwnEarlierBookings) {
    std::vector<station_bookings> before = {
        {"tv1", true, {booked("A", 1, 4), booked("A", 2, 4), booked("B", 3, 4)}},
        {"tv2", true, {booked("A", 1, 4)}},
    };
    std::vector<station_bookings> after = {
        {"tv2", true, {booked("A", 1, 4)}},
        {"tv3", true, {booked("A", 1, 4)}},
        {"tv1", true, {booked("A", 1, 4), booked("A", 4, 4)}},
    };
    std::vector<station_changes> stations = compare_forms(before, after);
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[0].tv, "tv2");
    EXPECT_EQ(stations[1].tv, "tv3");
    EXPECT_EQ(stations[2].tv, "tv1");
    struct expected_counts {
        std::int64_t added, cancelled, moved, unchanged;
    };
    const expected_counts expected[] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 1, 1}};
    for (std::size_t at = 0; at < stations.size(); ++at) {
        SCOPED_TRACE(stations[at].tv);
        change_counts counts = count_changes(stations[at].changes);
        EXPECT_EQ(counts.added, expected[at].added);
        EXPECT_EQ(counts.cancelled, expected[at].cancelled);
        EXPECT_EQ(counts.moved, expected[at].moved);
        EXPECT_EQ(counts.unchanged, expected[at].unchanged);
    }
}

}  // namespace
}  // namespace tvdispo::testing
