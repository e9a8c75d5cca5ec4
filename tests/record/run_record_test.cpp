#include "record/run_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/spot_grid.h"

namespace tvdispo {
namespace {

using ::testing::ElementsAre;

// A spot read from cell E7 of a plan sheet named "Plan".
spot_position spot_in_e7(const std::string& lab) {
    spot_position spot;
    spot.plan_sheet = "Plan";
    spot.plan_row = 7;
    spot.plan_column = 5;
    spot.lab = make_text(lab);
    return spot;
}

// Two plan sheets of one name, each with a spot in the same cell for a
// station of its own: each spot keeps an entry of its own, whatever happens
// to the other, and the plan order keeps the sheets apart.
TEST(RunRecord, TwoPlanSheetsOfOneNameKeepTheirSpotsApart) {
    run_record record;
    station_positions first;
    first["tv1"] = {spot_in_e7("A")};
    number_walk_spots(first, 0);
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, first);
    station_positions second;
    second["tv2"] = {spot_in_e7("B")};
    number_walk_spots(second, record.spots.size());
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, second);

    record_spot_placed(record, second["tv2"][0], {"TV2", 3, 4, true, "", {}});
    record_spot_next_month(record, first["tv1"][0]);
    ASSERT_EQ(record.spots.size(), 2u);
    EXPECT_EQ(record.spots[0].outcome, spot_outcome::next_month);
    EXPECT_FALSE(record.spots[0].placement);
    EXPECT_EQ(record.spots[1].outcome, spot_outcome::exact);
    std::vector<std::string> labs;
    for (const spot_record* spot : spots_in_plan_order(record))
        labs.push_back(spot->tv + " " + cell_text(spot->read->lab));
    EXPECT_THAT(labs, ElementsAre("tv1 A", "tv2 B"));
}

// Spots picked from the record and put in plan order come in the order that
// picking them from the whole plan order gives: by row and column across
// stations, two spots of one cell in the record's order.
TEST(RunRecord, PickedSpotsSortAsTheyStandInThePlanOrder) {
    station_positions read;
    auto at = [](const std::string& lab, std::int64_t row, std::int64_t column) {
        spot_position spot = spot_in_e7(lab);
        spot.plan_row = row;
        spot.plan_column = column;
        return spot;
    };
    read["tv1"] = {at("A", 9, 5), at("B", 7, 6), at("C", 7, 6)};
    read["tv2"] = {at("D", 8, 5), at("E", 7, 5)};
    number_walk_spots(read, 0);
    run_record record;
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, read);
    auto labs_of = [](const std::vector<const spot_record*>& spots) {
        std::vector<std::string> labs;
        for (const spot_record* spot : spots)
            labs.push_back(cell_text(spot->read->lab));
        return labs;
    };
    EXPECT_THAT(labs_of(spots_in_plan_order(record)), ElementsAre("E", "B", "C", "D", "A"));
    std::vector<const spot_record*> picked;
    for (const spot_record& spot : record.spots) {
        if (cell_text(spot.read->lab) != "D")
            picked.push_back(&spot);
    }
    spots_sort_in_plan_order(picked);
    EXPECT_THAT(labs_of(picked), ElementsAre("E", "B", "C", "A"));
}

// The spots of a walk noted at its end give the record that noting each
// sheet's spots as it is read gives: each spot under its own sheet, a station
// met again with its earlier spots replaced and both sheets noted.
TEST(RunRecord, AWalksSpotsNotedAtItsEndAreNotedAsRead) {
    station_positions first;
    first["tv1"] = {spot_in_e7("A")};
    first["tv2"] = {spot_in_e7("B")};
    number_walk_spots(first, 0);
    station_positions second;
    second["tv1"] = {spot_in_e7("C"), spot_in_e7("D")};
    number_walk_spots(second, 2);
    auto described = [](const run_record& r) {
        std::vector<std::string> lines;
        for (const spot_record& spot : r.spots)
            lines.push_back(spot.tv + " " + cell_text(spot.read->lab) + " sheet " +
                            std::to_string(spot.sheet_in_walk) + " " +
                            std::to_string(static_cast<int>(spot.outcome)));
        for (const station_record& station : r.stations) {
            std::string line = station.tv;
            for (const std::string& sheet : station.plan_sheets)
                line += " " + sheet;
            lines.push_back(line);
        }
        return lines;
    };
    run_record as_read;
    record_plan_sheet(as_read, "Plan", false, "grid");
    record_spots_read(as_read, first);
    record_plan_sheet(as_read, "Plan 2", false, "grid");
    record_spots_read(as_read, second);

    run_record at_end;
    std::vector<walk_spots> walk;
    record_plan_sheet(at_end, "Plan", false, "grid");
    for (const auto& [tv, positions] : first)
        walk.push_back({tv, positions, at_end.plan_sheets.size()});
    record_plan_sheet(at_end, "Plan 2", false, "grid");
    for (const auto& [tv, positions] : second)
        walk.push_back({tv, positions, at_end.plan_sheets.size()});
    record_walk_spots(at_end, walk);

    EXPECT_THAT(
        described(at_end),
        ElementsAre("tv1 A sheet 0 " + std::to_string(static_cast<int>(spot_outcome::replaced)),
                    "tv2 B sheet 0 " + std::to_string(static_cast<int>(spot_outcome::not_reached)),
                    "tv1 C sheet 1 " + std::to_string(static_cast<int>(spot_outcome::not_reached)),
                    "tv1 D sheet 1 " + std::to_string(static_cast<int>(spot_outcome::not_reached)),
                    "tv1 Plan Plan 2", "tv2 Plan"));
    EXPECT_EQ(described(at_end), described(as_read));
    EXPECT_EQ(at_end.spots[2].read, &second["tv1"][0]);
}

// An event for a spot the walk did not read, though it has a recorded spot's
// number and cell, changes nothing.
TEST(RunRecord, ASpotMadeOutsideTheWalkIsIgnored) {
    run_record record;
    station_positions found;
    found["tv1"] = {spot_in_e7("A")};
    number_walk_spots(found, 0);
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, found);
    spot_position lookalike = found["tv1"][0];
    record_spot_placed(record, lookalike, {"TV1", 3, 4, true, "", {}});
    EXPECT_EQ(record.spots[0].outcome, spot_outcome::not_reached);
}

// A turn's output noted through its stations' lists gives the record that
// noting it through every spot gives: a station read again keeps its earlier
// spots as replaced, another profile's station waits, a spot already placed
// keeps its form.
TEST(RunRecord, ATurnsOutputThroughItsListsIsThatThroughEverySpot) {
    auto noted = [](bool through_lists) {
        run_record record;
        station_positions first;
        first["tv1"] = {spot_in_e7("A"), spot_in_e7("B")};
        first["tv2"] = {spot_in_e7("C")};
        number_walk_spots(first, 0);
        record_plan_sheet(record, "Plan", false, "grid");
        record_spots_read(record, first);
        station_positions again;
        again["tv1"] = {spot_in_e7("D")};
        again["tv3"] = {spot_in_e7("E")};
        number_walk_spots(again, record.spots.size());
        record_plan_sheet(record, "Plan 2", false, "grid");
        record_spots_read(record, again);
        record_station_profile(record, "tv1", "one");
        record_station_profile(record, "tv2", "two");
        record_station_profile(record, "tv3", "one");
        // A turn's lists are those the record noted, moved, not copied.
        station_positions turn_two;
        turn_two["tv2"] = std::move(first["tv2"]);
        station_positions turn_one;
        turn_one["tv1"] = std::move(again["tv1"]);
        turn_one["tv3"] = std::move(again["tv3"]);
        if (through_lists)
            record_profile_output(record, "two", "two.xlsx", turn_two);
        else
            record_profile_output(record, "two", "two.xlsx");
        record_spot_placed(record, turn_two["tv2"][0], {"TV2", 3, 4, true, "", {}});
        if (through_lists)
            record_profile_output(record, "one", "one.xlsx", turn_one);
        else
            record_profile_output(record, "one", "one.xlsx");
        std::vector<std::string> lines;
        for (const spot_record& spot : record.spots)
            lines.push_back(spot.tv + " " + cell_text(spot.read->lab) + " " + spot.output_file);
        for (const station_record& station : record.stations)
            lines.push_back(station.tv + " " + station.output_file);
        lines.push_back(record.current_output);
        return lines;
    };
    EXPECT_THAT(noted(true), ElementsAre("tv1 A ", "tv1 B ", "tv2 C two.xlsx", "tv1 D one.xlsx",
                                         "tv3 E one.xlsx", "tv1 one.xlsx", "tv2 two.xlsx",
                                         "tv3 one.xlsx", "one.xlsx"));
    EXPECT_EQ(noted(true), noted(false));
}

// A turn undone leaves the record as it was before the turn began, whatever
// the turn did: its spots placed or stopped on, its output noted, items and
// warnings added, the run stopped. What came before the mark stays.
TEST(RunRecord, RewindUndoesEveryChangeOfATurn) {
    run_record record;
    station_positions walk;
    walk["tv1"] = {spot_in_e7("A")};
    walk["tv2"] = {spot_in_e7("B"), spot_in_e7("C")};
    number_walk_spots(walk, 0);
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, walk);
    record_station_profile(record, "tv1", "one");
    record_station_profile(record, "tv2", "two");
    record_profile_output(record, "one", "one.xlsx");
    record_blank_copied(record, "one.xlsx");
    record_spot_placed(record, walk["tv1"][0], {"TV1", 3, 4, true, "", {}});
    record.warnings.push_back("before the turn");
    station_positions turn;
    turn["tv2"] = walk["tv2"];
    run_record before = record;

    record_mark mark = record_mark_turn(record, turn);
    record_profile_output(record, "two", "two.xlsx");
    record_blank_copied(record, "two.xlsx");
    record_spot_placed(record, walk["tv2"][0], {"TV2", 5, 6, false, "News", {}});
    record_spot_without_cell(record, walk["tv2"][1], "no cell for C");
    record.warnings.push_back("in the turn");
    record.attention.push_back({"what", "where", "check"});
    record_rewind(record, mark);

    auto described = [](const run_record& r) {
        std::vector<std::string> lines;
        for (const spot_record& spot : r.spots)
            lines.push_back(spot.tv + " " + std::to_string(static_cast<int>(spot.outcome)) + " " +
                            spot.output_file + " " + (spot.placement ? "placed" : "-"));
        for (const station_record& station : r.stations)
            lines.push_back(station.tv + " " + station.profile + " " + station.output_file);
        for (const written_file& file : r.files_written)
            lines.push_back(file.name + (file.unfilled_copy ? " unfilled" : " filled"));
        lines.push_back(r.current_output + " " + std::to_string(static_cast<int>(r.outcome)) + " " +
                        r.message);
        lines.push_back(std::to_string(r.warnings.size()) + " warnings, " +
                        std::to_string(r.attention.size()) + " items, " +
                        std::to_string(r.problems.size()) + " problems");
        return lines;
    };
    EXPECT_EQ(described(record), described(before));
}

}  // namespace
}  // namespace tvdispo
