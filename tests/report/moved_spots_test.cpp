#include "report/moved_spots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/spot_grid.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;

// A spot "A" of that plan sheet, row 5, in June 2025 at 19:00-19:30.
spot_position june_spot(const std::string& sheet, int column, int day, const std::string& show) {
    spot_position spot;
    spot.date = make_calendar_date({2025, 6, day});
    spot.time_start = time_in_hours(19.0);
    spot.time_end = time_in_hours(19.5);
    spot.lab = make_text("A");
    spot.show_name = show;
    spot.plan_sheet = sheet;
    spot.plan_row = 5;
    spot.plan_column = column;
    return spot;
}

// Three spots of one pair (news 19:00 into film 21:00) on two form sheets
// (days_per_sheet), for two reasons, and one of another pair: two items, the
// first with its count, its days once each, the cells of another sheet named
// with their sheet, and each reason with its count.
TEST(MovedSpots, OneItemPerStationAndPairOfSlots) {
    station_positions found;
    found["tv1"] = {june_spot("Plan", 5, 2, "news"), june_spot("Plan", 6, 3, "news"),
                    june_spot("Plan", 7, 3, "late"), june_spot("Plan", 8, 20, "news")};
    number_walk_spots(found, 0);
    run_record record;
    record.plan_file = "plan.xlsx";
    record.campaign = campaign_record{"Acme", "Cola", "Summer", calendar_date{2025, 6, 1},
                                      calendar_date{2025, 6, 30}};
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, found);
    record_station_profile(record, "tv1", "alpha_disp");
    record_profile_output(record, "alpha_disp", "Form.xlsx");
    record_profile_blank(record, "alpha_disp", "blank.xlsx");
    auto moved_to = [](const std::string& sheet, std::int64_t column, move_cause cause) {
        return form_placement{sheet,
                              12,
                              column,
                              false,
                              "film",
                              time_in_hours(21.0),
                              move_reason{cause, cause == move_cause::cell_taken ? 10 : 0, "B"}};
    };
    record_spot_placed(record, found["tv1"][0], moved_to("1-15", 5, move_cause::cell_taken));
    record_spot_placed(record, found["tv1"][1], moved_to("1-15", 6, move_cause::no_row_at_start));
    record_spot_placed(record, found["tv1"][2], moved_to("1-15", 6, move_cause::no_row_of_show));
    record_spot_placed(record, found["tv1"][3], moved_to("16-30", 8, move_cause::cell_taken));

    std::vector<attention_item> items = moved_spot_items(record);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].what,
              "3 spots of tv1 planned in news at 19:00 were booked in film at 21:00 by the relaxed "
              "pass, on 2, 3 and 20 June 2025");
    EXPECT_EQ(items[0].where,
              "plan.xlsx, sheet Plan, cells E5, F5, H5; Form.xlsx, sheet 1-15, cells E12, F12, "
              "'16-30'!H12");
    EXPECT_THAT(items[0].check, HasSubstr("why: the exact row 10 (news at 19:00) was taken that "
                                          "day (2 spots); the form has rows of news, none at "
                                          "19:00 (1 spot)."));
    EXPECT_THAT(items[1].what, HasSubstr("1 spot of tv1 planned in late at 19:00 was booked"));
    EXPECT_THAT(items[1].check, HasSubstr("why: the form has no row of late."));

    EXPECT_EQ(relaxed_reason_text(record, record.spots[0]),
              "the exact row's cell E10 was taken by \"B\"");
    record.check = true;  // a check names the blank, since it writes no form
    EXPECT_THAT(moved_spot_items(record)[0].where,
                HasSubstr("; blank.xlsx (the blank; a check writes no form), sheet 1-15"));
}

// Two spots of one pair whose plan rows run against their dates (9 June on
// row 5, 3 June on row 6): the cells are listed in the order of the dates, so
// that the first cell named is the first date's.
TEST(MovedSpots, CellsFollowTheOrderOfTheDates) {
    station_positions found;
    found["tv1"] = {june_spot("Plan", 13, 9, "news"), june_spot("Plan", 7, 3, "news")};
    found["tv1"][1].plan_row = 6;
    number_walk_spots(found, 0);
    run_record record;
    record.plan_file = "plan.xlsx";
    record_plan_sheet(record, "Plan", false, "grid");
    record_spots_read(record, found);
    record_station_profile(record, "tv1", "alpha_disp");
    record_profile_output(record, "alpha_disp", "Form.xlsx");
    for (const spot_position& spot : found["tv1"]) {
        record_spot_placed(
            record, spot,
            form_placement{"Form", 12, spot.plan_column - 1, false, "film", time_in_hours(21.0),
                           move_reason{move_cause::no_row_of_show, 0, ""}});
    }
    std::vector<attention_item> items = moved_spot_items(record);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_THAT(items[0].what, HasSubstr("on 3 and 9 June 2025"));
    EXPECT_EQ(items[0].where,
              "plan.xlsx, sheet Plan, cells G6, M5; Form.xlsx, sheet Form, cells "
              "F12, L12");
}

}  // namespace
}  // namespace tvdispo
