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

// A change as the cases write it: "moved A d3 r4 > A d5 r4".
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

// Many bookings of one label on one day, all moved: however many pairs a
// group has, each booking is paired as the nearest-first rule pairs it.
TEST(BookingComparison, ABlockOfMovesPairsNearestFirstInLargeGroupsToo) {
    struct block_case {
        std::string name;
        int count;
        bool interleaved;  // each to the row below (rows 1, 3, 5 ... to 2, 4, 6 ...)
    };
    for (const block_case& each : {block_case{"a small block, each a row down", 20, true},
                                   block_case{"a large block, each a row down", 100, true},
                                   block_case{"a large block past its own end", 70, false}}) {
        SCOPED_TRACE(each.name);
        std::vector<form_booking> before, after;
        for (int at = 1; at <= each.count; ++at) {
            before.push_back(booked("A", 4, each.interleaved ? 2 * at - 1 : at));
            after.push_back(booked("A", 4, each.interleaved ? 2 * at : each.count + at));
        }
        std::vector<form_change> changes = compare_bookings(before, after);
        ASSERT_EQ(changes.size(), static_cast<std::size_t>(each.count));
        for (const form_change& change : changes) {
            ASSERT_EQ(change.kind, change_kind::moved) << shown(change);
            // Nearest first, ties to the earlier booking: each to the row
            // below; a block moved past its end pairs its last with the new
            // first, and so on outwards.
            std::int64_t expected =
                each.interleaved ? change.before.row + 1 : 2 * each.count + 1 - change.before.row;
            EXPECT_EQ(change.after.row, expected) << shown(change);
        }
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
