// The Calendar sheet of the booking report from a record: one block per form
// sheet of a station (rows of two sheets never merged), the cells the form
// keeps free in grey, and the planned slots of the spots moved into a row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/workbook.h"
#include "plan/spot_grid.h"
#include "report/booking_report.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using ::testing::HasSubstr;
using testing::temp_folder;

// A spot of plan sheet Plan, row 5, in June 2025 at 19:00-19:30.
spot_position june_spot(int column, const std::string& lab, int day, const std::string& show) {
    spot_position spot;
    spot.date = make_calendar_date({2025, 6, day});
    spot.time_start = time_in_hours(19.0);
    spot.time_end = time_in_hours(19.5);
    spot.lab = make_text(lab);
    spot.show_name = show;
    spot.plan_sheet = "Plan";
    spot.plan_row = 5;
    spot.plan_column = column;
    return spot;
}

// The text of a cell as tvdispo reads it.
std::string text_at(const sheet& ws, int row, int column) {
    return cell_text(cell_value(cell_at(ws, row, column)));
}

// tv1's month over two form sheets of 15 days (days_per_sheet): the 2nd in
// row 10 of "1-15", the 20th moved into row 10 of "16-30", whose cell of the
// 21st the form keeps free. Same row number, two sheets: two blocks.
TEST(ReportCalendar, ABlockPerFormSheetWithItsGreyCellsAndPlannedSlots) {
    station_positions found;
    found["tv1"] = {june_spot(5, "A", 2, "news"), june_spot(6, "B", 20, "late show")};
    number_walk_spots(found, 0);
    run_record record;
    record.campaign = campaign_record{"Acme", "Cola", "Summer", calendar_date{2025, 6, 1},
                                      calendar_date{2025, 6, 30}};
    record_plan_sheet(record, "Plan", false, "plan_profile");
    record_spots_read(record, found);
    record_station_profile(record, "tv1", "alpha_disp");
    record_profile_output(record, "alpha_disp", "Form.xlsx");
    record_spot_placed(record, found["tv1"][0], {"1-15", 10, 5, true, "news", time_in_hours(19.0)});
    record_spot_placed(record, found["tv1"][1],
                       {"16-30", 10, 8, false, "news", time_in_hours(19.0)});
    record.form_rows = {{"tv1", "1-15", 10, {}}, {"tv1", "16-30", 10, {21}}};
    record_file_written(record, "Form.xlsx");

    temp_folder folder;
    std::string path = folder.file("report.xlsx");
    write_report_workbook(record, path, "report.xlsx");
    workbook report = open_workbook_cached(path);
    sheet calendar = sheet_by_name(report, "Calendar");
    // Each block: its title, two header rows, its programme rows, a blank row.
    const int day_column = 3;  // day 1 in column C
    EXPECT_EQ(text_at(calendar, 1, 1), "tv1 (Form.xlsx, sheet 1-15)");
    EXPECT_EQ(text_at(calendar, 4, 1), "news");
    EXPECT_EQ(text_at(calendar, 4, day_column + 1), "A");
    EXPECT_EQ(text_at(calendar, 4, day_column + 19), "None") << "the 20th is on the other sheet";
    EXPECT_EQ(text_at(calendar, 4, day_column + 30), "None") << "no spot of it was moved";
    EXPECT_EQ(text_at(calendar, 6, 1), "tv1 (Form.xlsx, sheet 16-30)");
    EXPECT_EQ(text_at(calendar, 9, day_column + 19), "B");
    EXPECT_EQ(text_at(calendar, 9, day_column + 1), "None");
    EXPECT_EQ(text_at(calendar, 7, day_column + 30), "Moved here from");
    EXPECT_EQ(text_at(calendar, 9, day_column + 30), "late show 19:00 (1)");
    // The kept-free 21st is grey, unlike a free weekday (the 19th, a Thursday)
    // and a weekend day (the 22nd, a Sunday) of the same row.
    std::string grey = fill_color_text(cell_at(calendar, 9, day_column + 20));
    EXPECT_FALSE(grey.empty());
    EXPECT_NE(grey, fill_color_text(cell_at(calendar, 9, day_column + 18)));
    EXPECT_NE(grey, fill_color_text(cell_at(calendar, 9, day_column + 21)));
    EXPECT_NE(fill_color_text(cell_at(calendar, 4, day_column + 20)), grey)
        << "the other sheet keeps the 21st free nowhere";
    EXPECT_THAT(text_at(calendar, 11, 1), HasSubstr("Grey: kept free in the form"));
}

}  // namespace
}  // namespace tvdispo
