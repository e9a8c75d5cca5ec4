#include "report/check_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plan/spot_grid.h"
#include "report/run_summary.h"

namespace tvdispo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A spot read from cell (row, 5) of the plan sheet "Plan".
spot_position plan_spot(int row) {
    spot_position spot;
    spot.plan_sheet = "Plan";
    spot.plan_row = row;
    spot.plan_column = 5;
    spot.lab = make_text("A");
    return spot;
}

// The lines of the station table: those after the rule, up to "Problems".
std::vector<std::string> table_lines(const std::string& listing) {
    std::vector<std::string> lines;
    std::istringstream stream(listing);
    std::string line;
    std::getline(stream, line);  // the rule
    while (std::getline(stream, line) && !line.starts_with("Problems"))
        lines.push_back(line);
    return lines;
}

// The column, in characters, at which the first count (or title) after the
// station's name begins: past the first two blanks in a row.
std::size_t counts_column(const std::string& line) {
    return shown_length(line.substr(0, line.find_first_not_of(' ', line.find("  "))));
}

TEST(CheckListing, CountsLineUpUnderTheirTitlesWhateverTheStationNames) {
    run_record record;
    station_positions found;
    found["Šport TV"] = {plan_spot(7), plan_spot(8)};
    found["tv1"] = {plan_spot(9)};
    number_walk_spots(found, 0);
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, found);
    record_station_profile(record, "Šport TV", "alpha_disp");
    record_station_profile(record, "tv1", "");
    record_refusal(record, "The campaign month is missing.");

    std::string listing = check_listing(record);
    std::vector<std::string> lines = table_lines(listing);
    ASSERT_THAT(lines, ElementsAre(HasSubstr("station"), HasSubstr("Šport TV"),
                                   HasSubstr("tv1 (no profile)"), HasSubstr("total")));
    EXPECT_THAT(lines[1], HasSubstr("  2  ")) << "the station's spots";
    std::size_t counts = counts_column(lines[0]);
    for (const std::string& line : lines)
        EXPECT_EQ(counts_column(line), counts) << line;
    EXPECT_THAT(listing, HasSubstr("Problems: 1\n  The campaign month is missing.\n"));
    EXPECT_THAT(
        listing,
        testing::EndsWith("Check: a run would be refused: none of the 3 planned spots booked.\n"));
}

// A check goes on past a profile that stops; its station's spots, in no
// count column, are told beside its name.
TEST(CheckListing, AStationWhoseProfileStoppedSaysSo) {
    run_record record;
    record.check = true;
    station_positions found;
    found["tv1"] = {plan_spot(7), plan_spot(8)};
    found["tv2"] = {plan_spot(9)};
    number_walk_spots(found, 0);
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, found);
    record_station_profile(record, "tv1", "alpha_disp");
    record_station_profile(record, "tv2", "beta_disp");
    record_profile_output(record, "alpha_disp", "alpha.xlsx");
    record_stop(record, "config.json: \"alpha_disp\".col_disp_area_start is missing");
    record_profile_output(record, "beta_disp", "beta.xlsx");
    record_spot_placed(record, found["tv2"][0], {"TV2", 3, 4, true, "", {}});
    std::vector<std::string> lines = table_lines(check_listing(record));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[1], testing::StartsWith("tv1 (2 not reached: its profile stopped)  2  "));
    EXPECT_THAT(lines[2], testing::StartsWith("tv2  "));
}

}  // namespace
}  // namespace tvdispo
