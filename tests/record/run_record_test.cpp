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

}  // namespace
}  // namespace tvdispo
