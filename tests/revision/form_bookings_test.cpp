#include "revision/form_bookings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disposition/disposition_test_support.h"
#include "disposition/filler.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

// Forms of these tests: the caption "Time" in C3, programme rows from row 4
// (allowed days in A, show in B, start in C), day 1 in column D.
std::string profile(const std::string& more_keys = "") {
    return std::string(R"({"row_disp_area_start": 4, "col_disp_area_start": 4,
        "col_disp_allowed_days": 1, "col_disp_show": 2, "col_disp_time_start": 3,
        "time_format_disp": "%H:%M")") +
           (more_keys.empty() ? "" : ", " + more_keys) + "}";
}

const char* const general = R"({"row_max": 8, "spot_labels": ["A", "B", 7]})";

// A cell that the test writes: sheet position, row, column (from 1), text.
struct written_cell {
    int sheet = 0;
    int row = 0;
    int column = 0;
    std::string text;
};

// Sheets named as given, each with three programme rows (news 20:00,
// film 21:00, late 23:00) and the cells given; numbers written as numbers.
std::string write_form(const temp_folder& folder, const std::vector<std::string>& names,
                       const std::vector<written_cell>& cells) {
    std::string path = folder.file("form.xlsx");
    xlsx_builder book(path);
    std::vector<lxw_worksheet*> sheets;
    for (const std::string& name : names) {
        lxw_worksheet* ws = book.add_sheet(name);
        book.text(ws, 3, 3, "Time");
        const char* shows[] = {"News", "Film", "Late"};
        const char* times[] = {"20:00", "21:00", "23:00"};
        for (int at = 0; at < 3; ++at) {
            book.text(ws, 4 + at, 1, "1,2,3,4,5,6,7");
            book.text(ws, 4 + at, 2, shows[at]);
            book.text(ws, 4 + at, 3, times[at]);
        }
        sheets.push_back(ws);
    }
    for (const written_cell& each : cells) {
        if (each.text == "7")
            book.number(sheets[each.sheet], each.row, each.column, 7);
        else
            book.text(sheets[each.sheet], each.row, each.column, each.text);
    }
    book.close();
    return path;
}

// A booking as the tests compare it: "sheet!row,column label day show start".
std::string shown(const form_booking& booking) {
    return booking.sheet + "!" + std::to_string(booking.row) + "," +
           std::to_string(booking.column) + " " + cell_text(booking.label) + " " +
           std::to_string(booking.date.year) + "-" + std::to_string(booking.date.month) + "-" +
           std::to_string(booking.date.day) + " " + booking.show + " " +
           format_time_of_day(booking.start);
}

// The station's bookings, each as shown above, in the order they were read.
std::vector<std::string> shown(const station_bookings& station) {
    std::vector<std::string> texts;
    for (const form_booking& booking : station.bookings)
        texts.push_back(shown(booking));
    return texts;
}

TEST(FormBookings, ReadsTheLabelsOfTheDayAreaWithTheirRowsAndDays) {
    temp_folder folder;
    std::string path = write_form(folder, {"TV1"},
                                  {
                                      {0, 4, 4, "A"},   // day 1, news
                                      {0, 6, 33, "B"},  // day 30 (June has 30 days), late
                                      {0, 5, 10, "7"},  // a number label, day 7, film
                                      {0, 5, 11, "X"},  // no label
                                      {0, 3, 5, "A"},   // above the first programme row
                                      {0, 8, 5, "A"},   // row_max and below are no programme rows
                                      {0, 7, 2, "A"},   // a programme column, not a day
                                      {0, 4, 3 + 31, "A"},  // day 31, which June lacks
                                  });
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_cached(path);
    std::vector<station_bookings> read =
        form_bookings(wb, setup.disp, setup.general, {"tv1"}, 2024, 6);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].has_sheet);
    EXPECT_EQ(shown(read[0]), (std::vector<std::string>{"TV1!4,4 A 2024-6-1 news 20:00",
                                                        "TV1!5,10 7 2024-6-7 film 21:00",
                                                        "TV1!6,33 B 2024-6-30 late 23:00"}));
}

TEST(FormBookings, StationsWithoutASheetAndFormsOfAnotherKind) {
    temp_folder folder;
    std::string path = write_form(folder, {"TV1", "TV2"}, {{1, 4, 5, "A"}, {0, 5, 6, "B"}});
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_cached(path);
    std::vector<station_bookings> read =
        form_bookings(wb, setup.disp, setup.general, {"tv2", "tv3", "tv1"}, 2024, 6);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(shown(read[0]), std::vector<std::string>{"TV2!4,5 A 2024-6-2 news 20:00"});
    EXPECT_FALSE(read[1].has_sheet);
    EXPECT_TRUE(read[1].bookings.empty());
    EXPECT_EQ(shown(read[2]), std::vector<std::string>{"TV1!5,6 B 2024-6-3 film 21:00"});

    std::string error = fatal_message([&] {
        form_bookings(wb, setup.disp, setup.general, {"tv8", "tv9"}, 2024, 6);
    });
    EXPECT_NE(error.find("no sheet for any station of the profile (tv8, ...)"), std::string::npos)
        << error;
}

TEST(FormBookings, TheFirstSheetWithTakeFirstSheetBelongsToTheFirstStation) {
    temp_folder folder;
    std::string path = write_form(folder, {"Any"}, {{0, 4, 4, "A"}});
    test_config setup = make_config(general, profile(R"("take_first_sheet": true)"));
    workbook wb = open_workbook_cached(path);
    std::vector<station_bookings> read =
        form_bookings(wb, setup.disp, setup.general, {"tv1", "tv2"}, 2024, 6);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(shown(read[0]), std::vector<std::string>{"Any!4,4 A 2024-6-1 news 20:00"});
    EXPECT_TRUE(read[1].has_sheet);
    EXPECT_TRUE(read[1].bookings.empty());
}

// The reader and the fill must agree on where a day is: a form that the
// fill made reads back as exactly the placements it made, here with the
// month spread over sheets (days_per_sheet) and the programme rows found
// by their caption.
TEST(FormBookings, AFilledFormReadsBackAsItsPlacements) {
    temp_folder folder;
    std::string path = write_form(folder, {"TV1", "Second", "Third"}, {});
    test_config setup = make_config(
        general, R"({"col_disp_area_start": 4, "col_disp_allowed_days": 1, "col_disp_show": 2,
                     "col_disp_time_start": 3, "cap_disp_time_start": "Time",
                     "time_format_disp": "%H:%M", "days_per_sheet": 12})");
    station_positions positions;
    std::vector<spot_position> spots;
    for (int day : {1, 12, 13, 24, 25, 30})
        spots.push_back(make_spot(day_value(2024, 6, day), time_in_hours(21), "A", "film"));
    spots.push_back(make_spot(day_value(2024, 6, 13), time_in_hours(21), "B", "film"));
    positions["tv1"] = spots;
    workbook wb = open_workbook_for_editing(path);
    {
        working_folder here(folder.path());
        ::testing::internal::CaptureStdout();
        run_record record;
        cover_page_info cover;
        cover.start_date = {2024, 6, 1};
        fill_disposition(wb, cover, positions, setup.disp, setup.general, record);
        ::testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> planned;
    for (const spot_position& spot : spots)
        planned.push_back(cell_text(spot.lab) + " " + std::to_string(spot.date.date.day));
    std::vector<station_bookings> read =
        form_bookings(wb, setup.disp, setup.general, {"tv1"}, 2024, 6);
    ASSERT_EQ(read.size(), 1u);
    std::vector<std::string> booked;
    for (const form_booking& booking : read[0].bookings)
        booked.push_back(cell_text(booking.label) + " " + std::to_string(booking.date.day));
    std::sort(planned.begin(), planned.end());
    std::sort(booked.begin(), booked.end());
    EXPECT_EQ(booked, planned);
    // Day 13 opens the second sheet; B, with no film row left that day,
    // went to the later row, as the reader tells.
    std::vector<std::string> bookings = shown(read[0]);
    EXPECT_NE(std::find(bookings.begin(), bookings.end(), "Second!5,4 A 2024-6-13 film 21:00"),
              bookings.end());
    EXPECT_NE(std::find(bookings.begin(), bookings.end(), "Second!6,4 B 2024-6-13 late 23:00"),
              bookings.end());
}

TEST(FormBookings, ProfileStationsAddThoseTheMappingGivesTheProfile) {
    config conf = parse_config(R"({"tv_disp_mappings": {"tv1": "disp", "tv2": "other",
                                   "tv3": "disp", "tv0": "disp", "tv7": 7}})");
    EXPECT_EQ(profile_stations(conf, "disp", {"tv3", "tv9"}),
              (std::vector<std::string>{"tv3", "tv9", "tv0", "tv1"}));
    EXPECT_EQ(profile_stations(conf, "other", {}), std::vector<std::string>{"tv2"});
}

}  // namespace
}  // namespace tvdispo::testing
