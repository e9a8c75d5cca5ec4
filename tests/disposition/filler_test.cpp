#include "disposition/filler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "disposition/disposition_test_support.h"
#include "errors/fatal_error.h"
#include "log/run_log.h"
#include "support/hostile_workbook.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

// The disposition sheets of these tests: the client in B1, the caption
// "Time" in C3, programme rows from row 4 with the allowed days in column A,
// the show in B and the start time in C; day 1 in column D on the first sheet.
const char* const every_day = "1,2,3,4,5,6,7";
constexpr std::int64_t row_start = 4;

std::string profile(const std::string& more_keys = "") {
    return std::string(R"({"row_disp_area_start": 4, "col_disp_area_start": 4,
        "col_disp_allowed_days": 1, "col_disp_show": 2, "col_disp_time_start": 3,
        "time_format_disp": "%H:%M", "row_disp_client": 1, "col_disp_client": 2)") +
           (more_keys.empty() ? "" : ", " + more_keys) + "}";
}

const char* const general = R"({"row_max": 60})";

struct programme_row {
    std::string days;
    std::string show;
    std::string time;
};

struct disposition_sheet {
    std::string name;
    std::vector<programme_row> rows;  // from row 4; empty texts leave cells empty
};

using sheet_extra = std::function<void(xlsx_builder&, int position, lxw_worksheet*)>;

std::string write_disposition(const temp_folder& folder,
                              const std::vector<disposition_sheet>& sheets,
                              const sheet_extra& extra = nullptr) {
    std::string path = folder.file("blank.xlsx");
    xlsx_builder book(path);
    int position = 0;
    for (const disposition_sheet& each : sheets) {
        lxw_worksheet* ws = book.add_sheet(each.name);
        book.text(ws, 3, 3, "Time");
        int row = row_start;
        for (const programme_row& programme : each.rows) {
            if (!programme.days.empty())
                book.text(ws, row, 1, programme.days);
            if (!programme.show.empty())
                book.text(ws, row, 2, programme.show);
            if (!programme.time.empty())
                book.text(ws, row, 3, programme.time);
            ++row;
        }
        if (extra)
            extra(book, position, ws);
        ++position;
    }
    book.close();
    return path;
}

cover_page_info campaign_cover() {
    cover_page_info cover;
    cover.client = make_text("Acme");
    cover.brand = make_text("Cola");
    cover.campaign = make_text("Spring");
    cover.start_date = {2024, 5, 1};
    cover.end_date = {2024, 5, 31};
    cover.spots_info = {{make_text("A"), make_text("Spot one"), make_number(20)}};
    return cover;
}

spot_position news_spot(int year, int month, int day, const std::string& lab,
                        const std::string& show = "news", double hours = 20.0) {
    return make_spot(day_value(year, month, day), time_in_hours(hours), lab, show);
}

struct fill_outcome {
    std::string standard_output;
    std::string log;
    std::string error;  // the fatal error's message, "" when none
};

// Fills `wb` in `folder` as the working folder, so that the run log lands
// there, and gives what the fill printed, logged and raised.
fill_outcome fill_in(const temp_folder& folder, workbook& wb, const station_positions& positions,
                     const test_config& setup, std::int64_t year = 2024, int month = 5,
                     fill_policy policy = {}) {
    working_folder here(folder.path());
    fill_outcome outcome;
    run_record record;
    cover_page_info cover = campaign_cover();
    cover.start_date.year = year;
    cover.start_date.month = month;
    ::testing::internal::CaptureStdout();
    try {
        fill_disposition(wb, cover, positions, setup.disp, setup.general, record, policy);
    } catch (const fatal_error& error) {
        outcome.error = error.what();
    }
    outcome.standard_output = ::testing::internal::GetCapturedStdout();
    outcome.log = read_file(log_file_name());
    return outcome;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Filler, PlacesEachStationsSpotsInDateOrder) {
    temp_folder folder;
    const std::vector<programme_row> rows = {{every_day, "news", "20:00"},
                                             {every_day, "news", "20:00"}};
    std::string path = write_disposition(folder, {{"TV1", rows}, {"TV2", rows}});
    station_positions positions;
    // Two spots on the 10th: the plan's order decides which takes the upper row.
    positions["tv1"] = {news_spot(2024, 5, 10, "B"), news_spot(2024, 5, 3, "A"),
                        news_spot(2024, 5, 10, "C")};
    positions["tv2"] = {news_spot(2024, 5, 10, "A")};
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    ASSERT_EQ(outcome.error, "");
    sheet tv1 = sheet_by_name(wb, "TV1");
    sheet tv2 = sheet_by_name(wb, "TV2");
    EXPECT_EQ(text_at(tv1, 4, 3 + 3), "A");
    EXPECT_EQ(text_at(tv1, 4, 3 + 10), "B");
    EXPECT_EQ(text_at(tv1, 5, 3 + 10), "C");
    EXPECT_EQ(text_at(tv2, 4, 3 + 10), "A");
    EXPECT_EQ(text_at(tv2, 5, 3 + 10), "None");
    EXPECT_EQ(text_at(tv1, 1, 2), "Acme");
    EXPECT_EQ(text_at(tv2, 1, 2), "Acme");
    EXPECT_EQ(outcome.standard_output,
              "Filling disposition for tv tv1.\nFilling disposition for tv tv2.\n");
    EXPECT_FALSE(contains(outcome.log, "Filling"));
}

// A form may hold two sheets of one name (only office programs refuse to
// make them): the station's spots go into the last, as into the last of two
// names that differ in letter case alone.
TEST(Filler, TheLastOfTwoSheetsOfOneNameTakesTheSpots) {
    const std::vector<programme_row> rows = {{every_day, "news", "20:00"}};
    for (const char* second : {"TV1", "tv1"}) {
        SCOPED_TRACE(second);
        temp_folder folder;
        std::string path = write_disposition(folder, {{"TV1", rows}, {"TVX", rows}});
        std::string book = workbook_part(path, "xl/workbook.xml");
        std::size_t renamed = book.find("name=\"TVX\"");
        ASSERT_NE(renamed, std::string::npos);
        workbook_rebuild(path,
                         {{"xl/workbook.xml",
                           book.replace(renamed, 10, "name=\"" + std::string(second) + "\"")}});
        station_positions positions;
        positions["tv1"] = {news_spot(2024, 5, 10, "A")};
        workbook wb = open_workbook_for_editing(path);
        ASSERT_EQ(fill_in(folder, wb, positions, make_config(general, profile())).error, "");
        EXPECT_EQ(text_at(sheet_at(wb, 0), 4, 3 + 10), "None");
        EXPECT_EQ(text_at(sheet_at(wb, 1), 4, 3 + 10), "A");
    }
}

TEST(Filler, WeekdayOfTheDayInTheCampaignMonth) {
    // Seven programme rows, each on one weekday: a spot lands in the row of
    // its day's weekday in the campaign's month, whatever year and month its
    // own date cell shows.
    std::vector<programme_row> rows;
    for (int weekday = 1; weekday <= 7; ++weekday)
        rows.push_back({std::to_string(weekday), "news", "20:00"});
    struct weekday_case {
        std::int64_t year;
        int month;
        int day;
        int weekday;
    };
    const weekday_case cases[] = {{2024, 5, 6, 1}, {2024, 2, 29, 4}, {2023, 1, 1, 7},
                                  {2000, 3, 1, 3}, {1900, 3, 1, 4},  {2100, 2, 28, 7}};
    for (const weekday_case& each : cases) {
        SCOPED_TRACE(std::to_string(each.year) + "-" + std::to_string(each.month) + "-" +
                     std::to_string(each.day));
        temp_folder folder;
        std::string path = write_disposition(folder, {{"TV1", rows}});
        station_positions positions;
        positions["tv1"] = {news_spot(2023, 11, each.day, "A")};  // its own month does not count
        test_config setup = make_config(general, profile());
        workbook wb = open_workbook_for_editing(path);
        fill_outcome outcome = fill_in(folder, wb, positions, setup, each.year, each.month);
        ASSERT_EQ(outcome.error, "");
        EXPECT_EQ(text_at(sheet_at(wb, 0), 3 + each.weekday, 3 + each.day), "A");
    }
}

TEST(Filler, DayThatTheCampaignMonthLacksIsFatal) {
    struct lacking_case {
        std::int64_t year;
        int month;
        int day;
    };
    for (const lacking_case& each :
         {lacking_case{2024, 4, 31}, lacking_case{2023, 2, 29}, lacking_case{2100, 2, 29}}) {
        temp_folder folder;
        std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
        station_positions positions;
        positions["tv1"] = {news_spot(2024, 5, each.day, "A")};
        test_config setup = make_config(general, profile());
        workbook wb = open_workbook_for_editing(path);
        fill_outcome outcome = fill_in(folder, wb, positions, setup, each.year, each.month);
        EXPECT_TRUE(contains(outcome.error, "spot A")) << outcome.error;
        EXPECT_TRUE(contains(outcome.error, "day " + std::to_string(each.day))) << outcome.error;
    }
}

TEST(Filler, LookingForAttentionChangesNeitherTheCellsNorTheError) {
    // Looking for attention items (for the booking report) looks at the
    // form's day headers before the spots are placed; a setting that look
    // cannot use must be left for the placement, so that the run fails as it
    // would without the look, and on no other fault first.
    struct record_case {
        const char* name;
        std::string more_keys;
        int month;  // of the campaign; the spot is dated the 31st
    };
    const record_case cases[] = {
        {"sound", "", 5},
        {"day 31 in February and a column that is no whole number", R"("col_disp_area_start": 2.5)",
         2},
        {"a column far past the last", R"("col_disp_area_start": 9223372036854775807)", 5},
        {"days_per_sheet past what a whole number holds", R"("days_per_sheet": 1e30)", 5},
    };
    for (const record_case& each : cases) {
        SCOPED_TRACE(each.name);
        std::string filled[2];
        std::string errors[2];
        for (int with_record = 0; with_record < 2; ++with_record) {
            temp_folder folder;
            std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
            station_positions positions;
            positions["tv1"] = {news_spot(2024, 5, 31, "A")};
            test_config setup = make_config(general, profile(each.more_keys));
            workbook wb = open_workbook_for_editing(path);
            fill_outcome outcome = fill_in(folder, wb, positions, setup, 2024, each.month,
                                           {.look_for_attention = with_record == 1});
            errors[with_record] = outcome.error;
            filled[with_record] = text_at(sheet_at(wb, 0), 4, 3 + 31);
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(filled[1], filled[0]);
        if (each.more_keys.empty())
            EXPECT_EQ(filled[0], "A") << "the sound case places its spot";
        else
            EXPECT_NE(errors[0], "") << "each faulty case ends the fill";
    }
}

TEST(Filler, SpotDatedWithATimeOfDayAloneIsFatal) {
    // The plan's date cell above the label held a time of day: it has no day.
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
    date_value time_only;
    time_only.time_only = true;
    time_only.microsecond_of_day = 20LL * 3600 * 1'000'000;
    station_positions positions;
    positions["tv1"] = {make_spot(make_date(time_only), time_in_hours(20.0), "A", "news")};
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, make_config(general, profile()));
    EXPECT_TRUE(contains(outcome.error, "spot A of television tv1")) << outcome.error;
    EXPECT_TRUE(contains(outcome.error, "20:00:00")) << outcome.error;
}

TEST(Filler, SpotsOfTheNextMonthAreSkippedWithAWarning) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 2, "A"), news_spot(2024, 4, 28, "A"),
                        news_spot(2024, 5, 1, "A"), news_spot(2024, 4, 30, "A"),
                        news_spot(2024, 4, 29, "A")};
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup, 2024, 4);
    ASSERT_EQ(outcome.error, "");
    sheet ws = sheet_at(wb, 0);
    for (int day : {28, 29, 30})
        EXPECT_EQ(text_at(ws, 4, 3 + day), "A") << day;
    // The 1st and 2nd of May would have gone into the columns of the 1st and 2nd.
    EXPECT_EQ(text_at(ws, 4, 4), "None");
    EXPECT_EQ(text_at(ws, 4, 5), "None");
    const std::string warnings =
        "Warning: Spot for date 2024-05-01 00:00:00 was not found in the sheet tv1 -- this is "
        "probably in the next month, so skipping it.\n"
        "Warning: Spot for date 2024-05-02 00:00:00 was not found in the sheet tv1 -- this is "
        "probably in the next month, so skipping it.\n";
    EXPECT_EQ(outcome.log, warnings);
    EXPECT_EQ(outcome.standard_output, "Filling disposition for tv tv1.\n" + warnings);
}

TEST(Filler, ChoosesTheStationsSheet) {
    struct sheet_case {
        const char* name;
        std::vector<std::string> sheets;
        std::string tv;
        std::string more_keys;
        int expected_position;
    };
    const sheet_case cases[] = {
        {"name in another letter case", {"Info", "TV1"}, "tv1", "", 1},
        // The Kelvin sign lower-cases to k, so both names stand for station k1.
        {"the last of several matching names", {"K1", "Info", "\u212A1"}, "k1", "", 2},
        {"Unicode lower case", {"Info", "ČT Sport"}, "čt sport", "", 1},
        {"take_first_sheet true", {"Main", "TV1"}, "tv1", "\"take_first_sheet\": true", 0},
        {"take_first_sheet 1", {"Main", "TV1"}, "tv1", "\"take_first_sheet\": 1", 0},
        {"take_first_sheet as a text is off",
         {"Main", "TV1"},
         "tv1",
         "\"take_first_sheet\": \"yes\"",
         1},
    };
    for (const sheet_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::vector<disposition_sheet> sheets;
        for (const std::string& name : each.sheets)
            sheets.push_back({name, {{every_day, "news", "20:00"}}});
        std::string path = write_disposition(folder, sheets);
        station_positions positions;
        positions[each.tv] = {news_spot(2024, 5, 1, "A")};
        test_config setup = make_config(general, profile(each.more_keys));
        workbook wb = open_workbook_for_editing(path);
        ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
        for (int position = 0; position < sheet_count(wb); ++position) {
            EXPECT_EQ(text_at(sheet_at(wb, position), 4, 4) == "A",
                      position == each.expected_position)
                << position;
        }
    }
}

TEST(Filler, NoSheetForTheStationIsFatal) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv 2"] = {news_spot(2024, 5, 1, "A")};
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_EQ(outcome.error, "No sheet for television tv 2 in the blank disposition file!");
    EXPECT_EQ(outcome.standard_output, "Filling disposition for tv tv 2.\n");
}

TEST(Filler, StationsSharingTheFirstSheet) {
    temp_folder folder;
    std::string path = write_disposition(
        folder, {{"Main", {{every_day, "news", "20:00"}, {every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 3, "A")};
    positions["tv2"] = {news_spot(2024, 5, 3, "B")};
    test_config setup = make_config(general, profile("\"take_first_sheet\": true"));
    workbook wb = open_workbook_for_editing(path);
    ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
    sheet ws = sheet_at(wb, 0);
    EXPECT_EQ(text_at(ws, 4, 6), "A");
    EXPECT_EQ(text_at(ws, 5, 6), "B");  // tv2 passes over tv1's label
    EXPECT_EQ(text_at(ws, 1, 2), "Acme");
}

TEST(Filler, GeneralInformationOnItsOwnSheetOrOnEachStationsSheet) {
    for (bool separate : {true, false}) {
        SCOPED_TRACE(separate);
        temp_folder folder;
        std::string path = write_disposition(folder, {{"Info", {}},
                                                      {"TV1", {{every_day, "news", "20:00"}}},
                                                      {"TV2", {{every_day, "news", "20:00"}}}});
        station_positions positions;
        positions["tv1"] = {news_spot(2024, 5, 3, "A")};
        positions["tv2"] = {news_spot(2024, 5, 3, "A")};
        test_config setup = make_config(
            general, profile(separate ? "\"separate_general_info_sheet\": \"Info\"" : ""));
        workbook wb = open_workbook_for_editing(path);
        ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
        EXPECT_EQ(text_at(sheet_at(wb, 0), 1, 2), separate ? "Acme" : "None");
        EXPECT_EQ(text_at(sheet_at(wb, 1), 1, 2), separate ? "None" : "Acme");
        EXPECT_EQ(text_at(sheet_at(wb, 2), 1, 2), separate ? "None" : "Acme");
        EXPECT_EQ(text_at(sheet_at(wb, 2), 4, 6), "A");
    }
}

TEST(Filler, SeparateGeneralInformationSheetMustMatchExactly) {
    temp_folder folder;
    std::string path =
        write_disposition(folder, {{"Info", {}}, {"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 3, "A")};
    test_config setup = make_config(general, profile("\"separate_general_info_sheet\": \"info\""));
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_TRUE(contains(outcome.error, "info")) << outcome.error;
    EXPECT_EQ(outcome.standard_output, "");  // before any station
}

TEST(Filler, FirstProgrammeRowFromTheCaption) {
    // The caption stands in C5 and C40; a row that fits in between must not
    // be used. row_max far beyond the sheet changes nothing.
    const std::string caption_profile = R"({"col_disp_area_start": 4, "col_disp_allowed_days": 1,
        "col_disp_show": 2, "col_disp_time_start": 3, "time_format_disp": "%H:%M",
        "cap_disp_time_start": "Time"})";
    for (std::int64_t row_max : {std::int64_t{60}, std::int64_t{1'000'000'000'000}}) {
        SCOPED_TRACE(row_max);
        temp_folder folder;
        std::string path = write_disposition(
            folder, {{"TV1", {}}}, [](xlsx_builder& book, int, lxw_worksheet* ws) {
                book.text(ws, 3, 3, "time");  // not the caption: letter case counts
                book.text(ws, 5, 3, "Time");
                book.text(ws, 6, 1, every_day);
                book.text(ws, 6, 2, "news");
                book.text(ws, 6, 3, "20:00");
                book.text(ws, 40, 3, "Time");
                book.text(ws, 41, 1, every_day);
                book.text(ws, 41, 2, "news");
                book.text(ws, 41, 3, "20:00");
            });
        station_positions positions;
        positions["tv1"] = {news_spot(2024, 5, 3, "A")};
        test_config setup =
            make_config("{\"row_max\": " + std::to_string(row_max) + "}", caption_profile);
        workbook wb = open_workbook_for_editing(path);
        ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
        EXPECT_EQ(text_at(sheet_at(wb, 0), 41, 6), "A");
        EXPECT_EQ(text_at(sheet_at(wb, 0), 6, 6), "None");
    }
}

TEST(Filler, FirstProgrammeRowFromACaptionInRowOne) {
    temp_folder folder;
    std::string path =
        write_disposition(folder, {{"TV1", {}}}, [](xlsx_builder& book, int, lxw_worksheet* ws) {
            book.text(ws, 1, 3, "Time");
            book.text(ws, 3, 3, "time");  // not the caption
            book.text(ws, 2, 1, every_day);
            book.text(ws, 2, 2, "news");
            book.text(ws, 2, 3, "20:00");
        });
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 3, "A")};
    test_config setup = make_config(general, R"({"col_disp_area_start": 4,
        "col_disp_allowed_days": 1, "col_disp_show": 2, "col_disp_time_start": 3,
        "time_format_disp": "%H:%M", "cap_disp_time_start": "Time"})");
    workbook wb = open_workbook_for_editing(path);
    ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
    EXPECT_EQ(text_at(sheet_at(wb, 0), 2, 6), "A");
}

TEST(Filler, FaultsOfTheFirstProgrammeRow) {
    struct caption_fault {
        const char* name;
        std::string disp;
        std::string message;  // the whole message, or a part of it with partial
        bool partial;
    };
    const caption_fault cases[] = {
        {"no row holds the caption",
         R"({"col_disp_area_start": 4, "col_disp_time_start": 3, "cap_disp_time_start": "Start"})",
         "Cannot find the row where the spot targeting starts in the disposition file for "
         "television tv1",
         false},
        {"caption without its column",
         R"({"col_disp_area_start": 4, "cap_disp_time_start": "Time"})", "col_disp_time_start",
         true},
        {"column without its caption", R"({"col_disp_area_start": 4, "col_disp_time_start": 3})",
         "cap_disp_time_start", true},
    };
    for (const caption_fault& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
        station_positions positions;
        positions["tv1"] = {news_spot(2024, 5, 3, "A")};
        workbook wb = open_workbook_for_editing(path);
        fill_outcome outcome = fill_in(folder, wb, positions, make_config(general, each.disp));
        if (each.partial) {
            EXPECT_TRUE(contains(outcome.error, each.message)) << outcome.error;
        } else {
            EXPECT_EQ(outcome.error, each.message);
        }
    }
}

TEST(Filler, SpotWithoutCellIsFatal) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    spot_position late = news_spot(2024, 5, 7, "B", "news", 20.5);
    late.time_end = time_in_hours(21.0);
    positions["tv1"] = {news_spot(2024, 5, 6, "A"), late};
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_EQ(outcome.error,
              "There is no appropriate cell to write spot B for date 2024-05-07 00:00:00, interval "
              "20.5-21.0, television tv1 and show news.");
    EXPECT_EQ(text_at(sheet_at(wb, 0), 4, 9), "A");
}

TEST(Filler, SpotWithoutCellShowsAbsentTimesAsNone) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {}}});
    station_positions positions;
    positions["tv1"] = {make_spot(day_value(2024, 5, 8), time_absent(), "C", "none")};
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, make_config(general, profile()));
    EXPECT_EQ(outcome.error,
              "There is no appropriate cell to write spot C for date 2024-05-08 00:00:00, interval "
              "None-None, television tv1 and show none.");
}

// A row or column key that addresses no cell ends the fill with a message
// naming the key, wherever it is read: the caption search, the first
// programme row, the matcher's programme columns, the programme row copy.
TEST(Filler, RowOrColumnKeyOutsideTheSheetNamesTheKey) {
    struct replacement {
        std::string from;  // a part of profile()
        std::string to;
    };
    struct bad_key {
        const char* key;
        std::vector<replacement> changes;
        std::string more_keys;
    };
    const bad_key cases[] = {
        {"col_disp_show", {{"\"col_disp_show\": 2", "\"col_disp_show\": 0"}}, ""},
        {"col_disp_allowed_days",
         {{"\"col_disp_allowed_days\": 1", "\"col_disp_allowed_days\": -1"}},
         ""},
        {"col_disp_time_start",
         {{"\"col_disp_time_start\": 3", "\"col_disp_time_start\": 16385"}},
         ""},
        {"col_disp_time_start",
         {{"\"row_disp_area_start\": 4, ", ""},
          {"\"col_disp_time_start\": 3", "\"col_disp_time_start\": 0"}},
         "\"cap_disp_time_start\": \"Time\""},
        {"row_disp_area_start", {{"\"row_disp_area_start\": 4", "\"row_disp_area_start\": 0"}}, ""},
        {"row_disp_area_start",
         {{"\"row_disp_area_start\": 4", "\"row_disp_area_start\": 1048577"}},
         ""},
        {"col_disp_show", {{"\"col_disp_show\": 2", "\"col_disp_show\": 0"}}, "\"just_copy\": 1"},
        {"col_disp_tv", {}, "\"just_copy\": 1, \"col_disp_tv\": 0"},
        {"col_disp_position", {}, "\"just_copy\": 1, \"col_disp_position\": 20000"},
        // Day 3 would fall into the show or the weekday column, whose cells are taken.
        {"col_disp_area_start", {{"\"col_disp_area_start\": 4", "\"col_disp_area_start\": 0"}}, ""},
        {"col_disp_area_start",
         {{"\"col_disp_area_start\": 4", "\"col_disp_area_start\": -1"}},
         ""},
    };
    for (const bad_key& each : cases) {
        std::string disp = profile(each.more_keys);
        for (const replacement& change : each.changes) {
            std::size_t at = disp.find(change.from);
            ASSERT_NE(at, std::string::npos) << change.from;
            disp.replace(at, change.from.size(), change.to);
        }
        SCOPED_TRACE(disp);
        temp_folder folder;
        std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
        station_positions positions;
        positions["tv1"] = {news_spot(2024, 5, 3, "A")};
        workbook wb = open_workbook_for_editing(path);
        fill_outcome outcome = fill_in(folder, wb, positions, make_config(general, disp));
        EXPECT_TRUE(
            contains(outcome.error, "config.json: \"disp\"." + std::string(each.key) + " is "))
            << outcome.error;
    }
}

TEST(Filler, DayColumnPastTheLastColumnIsFatal) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 10, "A")};
    test_config setup = make_config(general, R"({"row_disp_area_start": 4,
        "col_disp_area_start": 16380, "col_disp_show": 2})");
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_TRUE(contains(outcome.error, "spot A for date 2024-05-10 00:00:00")) << outcome.error;
    EXPECT_TRUE(contains(outcome.error, "16389")) << outcome.error;
    EXPECT_TRUE(contains(outcome.error, "col_disp_area_start")) << outcome.error;
}

// The month over two sheets of 16 days: TV1 holds the 1st to the 16th, TV1 b
// the 17th to the 31st, each from column D; the programme rows stand on TV1.
std::string write_two_halves(const temp_folder& folder, int programme_rows = 1) {
    std::vector<programme_row> rows(programme_rows, programme_row{every_day, "news", "20:00"});
    return write_disposition(folder, {{"TV1", rows}, {"TV1 b", {}}});
}

TEST(Filler, DaysPerSheetMovesToTheNextSheet) {
    temp_folder folder;
    std::string path = write_two_halves(folder);
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 25, "C"), news_spot(2024, 5, 5, "A"),
                        news_spot(2024, 5, 20, "B")};
    test_config setup = make_config(general, profile("\"days_per_sheet\": 16"));
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    ASSERT_EQ(outcome.error, "");
    sheet first = sheet_at(wb, 0);
    sheet second = sheet_at(wb, 1);
    EXPECT_EQ(text_at(first, 4, 3 + 5), "A");
    EXPECT_EQ(text_at(second, 4, 4 + 20 - 17), "B");
    EXPECT_EQ(text_at(second, 4, 4 + 25 - 17), "C");
    // The columns that the 20th and the 25th would have right of the first
    // sheet's grid stay empty: they do not stand for those days.
    EXPECT_EQ(text_at(first, 4, 3 + 20), "None");
    EXPECT_EQ(text_at(first, 4, 3 + 25), "None");
    const std::string searching =
        "Searching within the next sheet for date 2024-05-20 00:00:00, television tv1 and show "
        "news.\n";
    EXPECT_EQ(outcome.log, searching);
    EXPECT_EQ(outcome.standard_output, "Filling disposition for tv tv1.\n" + searching);
}

TEST(Filler, DaysPerSheetSpotOfTheFirstSheetWithoutCellEndsTheRun) {
    // The 15th belongs to the first sheet; its one row is taken by the first
    // spot, so the second moves on. On the next sheet (first day 17) the 15th
    // would lie two columns left of the day columns, in the show column: no
    // cell there, and the run ends.
    temp_folder folder;
    std::string path = write_two_halves(folder);
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 15, "A"), news_spot(2024, 5, 15, "B")};
    test_config setup = make_config(general, profile("\"days_per_sheet\": 16"));
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_EQ(outcome.error,
              "There is no appropriate cell to write spot B for date 2024-05-15 00:00:00, interval "
              "20.0-20.0, television tv1 and show news.");
    EXPECT_EQ(outcome.log,
              "Searching within the next sheet for date 2024-05-15 00:00:00, television tv1 and "
              "show news.\n");
    sheet second = sheet_at(wb, 1);
    for (std::int64_t column = 1; column <= 20; ++column)
        EXPECT_EQ(text_at(second, 4, column), "None");
}

TEST(Filler, DaysPerSheetMovesOnceAtMost) {
    // Three sheets of ten days: the 25th is on neither the first nor the
    // second sheet, and a spot moves on by one sheet only.
    temp_folder folder;
    std::string path = write_disposition(
        folder, {{"TV1", {{every_day, "news", "20:00"}}}, {"TV1 b", {}}, {"TV1 c", {}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 25, "A")};
    test_config setup = make_config(general, profile("\"days_per_sheet\": 10"));
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_TRUE(contains(outcome.error, "There is no appropriate cell to write spot A"))
        << outcome.error;
    EXPECT_EQ(outcome.log,
              "Searching within the next sheet for date 2024-05-25 00:00:00, television tv1 and "
              "show news.\n");
}

TEST(Filler, DaysPerSheetOnTheLastSheetEndsTheRunAtOnce) {
    temp_folder folder;
    std::string path = write_two_halves(folder);
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 20, "A"), news_spot(2024, 5, 21, "B", "news", 22.0)};
    test_config setup = make_config(general, profile("\"days_per_sheet\": 16"));
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_EQ(outcome.error,
              "There is no appropriate cell to write spot B for date 2024-05-21 00:00:00, interval "
              "22.0-22.0, television tv1 and show news.");
    // The first spot's move logged once; the second spot, on the last sheet
    // already, logs nothing.
    EXPECT_EQ(outcome.log,
              "Searching within the next sheet for date 2024-05-20 00:00:00, television tv1 and "
              "show news.\n");
    EXPECT_EQ(text_at(sheet_at(wb, 1), 4, 7), "A");
}

TEST(Filler, DaysPerSheetCountsSheetsFromTheWorkbooksFirst) {
    // The station's own sheet stands third; its first move goes to the second
    // sheet (position 1), whatever sheet it started on.
    temp_folder folder;
    std::string path = write_disposition(
        folder, {{"Info", {}}, {"Other", {}}, {"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 20, "A")};
    test_config setup = make_config(general, profile("\"days_per_sheet\": 16"));
    workbook wb = open_workbook_for_editing(path);
    ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
    EXPECT_EQ(text_at(sheet_at(wb, 1), 4, 7), "A");
}

TEST(Filler, DaysPerSheetEachMoveGoesOnFromTheSheetReached) {
    // Three sheets of ten days, the station's own sheet third: the 15th moves
    // to position 1 (first day 11), the 25th on from there to position 2
    // (first day 21), each in the fifth day column (D + 4).
    temp_folder folder;
    std::string path = write_disposition(
        folder, {{"Info", {}}, {"Other", {}}, {"TV1", {{every_day, "news", "20:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 15, "A"), news_spot(2024, 5, 25, "B")};
    test_config setup = make_config(general, profile("\"days_per_sheet\": 10"));
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(text_at(sheet_at(wb, 1), 4, 8), "A");
    EXPECT_EQ(text_at(sheet_at(wb, 2), 4, 8), "B");
    EXPECT_EQ(text_at(sheet_at(wb, 2), 4, 3 + 25), "None");
}

TEST(Filler, WithoutDaysPerSheetEveryDayIsOnTheStationsSheet) {
    temp_folder folder;
    std::string path = write_two_halves(folder);
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 20, "A"), news_spot(2024, 5, 20, "B")};
    test_config setup = make_config(general, profile());
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_EQ(text_at(sheet_at(wb, 0), 4, 3 + 20), "A");
    EXPECT_TRUE(contains(outcome.error, "There is no appropriate cell to write spot B"))
        << outcome.error;
    EXPECT_EQ(outcome.log, "");
}

TEST(Filler, ProgrammeRowsFromThePlanThenSpots) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {}}});
    station_positions positions;
    spot_position first = news_spot(2024, 5, 4, "B");
    first.allowed_days = make_text(every_day);
    spot_position second = news_spot(2024, 5, 3, "A");
    second.allowed_days = make_text(every_day);
    spot_position film = news_spot(2024, 5, 3, "C", "film", 21.0);
    film.allowed_days = make_text(every_day);
    positions["tv1"] = {first, second, film};
    test_config setup = make_config(general, profile("\"just_copy\": \"yes\""));
    workbook wb = open_workbook_for_editing(path);
    ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
    sheet ws = sheet_at(wb, 0);
    EXPECT_EQ(text_at(ws, 4, 2), "NEWS");
    EXPECT_EQ(text_at(ws, 4, 3), "20:00");
    EXPECT_EQ(text_at(ws, 5, 2), "FILM");
    EXPECT_EQ(text_at(ws, 5, 3), "21:00");
    EXPECT_EQ(text_at(ws, 6, 2), "None");
    EXPECT_EQ(text_at(ws, 4, 3 + 3), "A");
    EXPECT_EQ(text_at(ws, 4, 3 + 4), "B");
    EXPECT_EQ(text_at(ws, 5, 3 + 3), "C");
}

TEST(Filler, LaterStationsProgrammeRowsOverwriteEarlierOnesButNotTheirLabels) {
    temp_folder folder;
    std::string path = write_disposition(folder, {{"TV1", {}}, {"TV2", {}}});
    station_positions positions;
    spot_position news = news_spot(2024, 5, 3, "A");
    news.allowed_days = make_text(every_day);
    spot_position film = news_spot(2024, 5, 4, "B", "film", 21.0);
    film.allowed_days = make_text(every_day);
    positions["tv1"] = {news};
    positions["tv2"] = {film};
    test_config setup = make_config(
        general, profile("\"just_copy\": 1, \"tv_separated_to_multiple_sheets\": false, "
                         "\"col_disp_tv\": 40"));
    workbook wb = open_workbook_for_editing(path);
    ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        sheet ws = sheet_at(wb, position);
        EXPECT_EQ(text_at(ws, 4, 2), "FILM");
        EXPECT_EQ(text_at(ws, 4, 40), "TV2");
    }
    EXPECT_EQ(text_at(sheet_at(wb, 0), 4, 3 + 3), "A");
    EXPECT_EQ(text_at(sheet_at(wb, 1), 4, 3 + 4), "B");
}

TEST(Filler, LabelWrittenIntoAProgrammeCellIsReadBack) {
    // Day 3 falls into column C, the show column: the first spot's label
    // becomes the show of row 4, and the later spot of show "a" finds that row
    // by the exact pass, as a fresh reading of the row gives it.
    temp_folder folder;
    std::string path = folder.file("blank.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("TV1");
        book.text(ws, 2, 3, "news");
        book.text(ws, 3, 3, "news");
    }
    station_positions positions;
    positions["tv1"] = {make_spot(day_value(2024, 5, 5), time_untimed(), "B", "a"),
                        make_spot(day_value(2024, 5, 3), time_untimed(), "A", "news")};
    test_config setup = make_config(
        general, R"({"row_disp_area_start": 2, "col_disp_area_start": 1, "col_disp_show": 3})");
    workbook wb = open_workbook_for_editing(path);
    ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
    sheet ws = sheet_at(wb, 0);
    EXPECT_EQ(text_at(ws, 4, 3), "A");
    EXPECT_EQ(text_at(ws, 4, 5), "B");
    EXPECT_EQ(text_at(ws, 2, 5), "None");
}

TEST(Filler, HugeRowMaxPlacesSpotsWithoutWalkingEveryRow) {
    temp_folder folder;
    std::string path = write_disposition(
        folder, {{"TV1", {{every_day, "news", "20:00"}, {every_day, "film", "21:00"}}}});
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 3, "A"), news_spot(2024, 5, 3, "B"),
                        news_spot(2024, 5, 3, "C", "film", 21.0)};
    test_config setup = make_config(R"({"row_max": 1000000000000})", profile());
    workbook wb = open_workbook_for_editing(path);
    fill_outcome outcome = fill_in(folder, wb, positions, setup);
    EXPECT_EQ(text_at(sheet_at(wb, 0), 4, 6), "A");
    EXPECT_EQ(text_at(sheet_at(wb, 0), 5, 6), "B");  // the relaxed pass
    EXPECT_TRUE(contains(outcome.error, "spot C")) << outcome.error;
}

TEST(Filler, FilledWorkbookSavedAndReadAgain) {
    temp_folder folder;
    std::string path = write_two_halves(folder, 2);
    station_positions positions;
    positions["tv1"] = {news_spot(2024, 5, 2, "A"), news_spot(2024, 5, 2, "B"),
                        news_spot(2024, 5, 18, "C")};
    test_config setup =
        make_config(general, profile("\"days_per_sheet\": 16, \"row_disp_start_date\": 2, "
                                     "\"col_disp_start_date\": 2"));
    std::string saved = folder.file("filled.xlsx");
    {
        workbook wb = open_workbook_for_editing(path);
        ASSERT_EQ(fill_in(folder, wb, positions, setup).error, "");
        save_workbook(wb, saved);
        close_workbook(wb);
    }
    workbook again = open_workbook_cached(saved);
    sheet first = sheet_at(again, 0);
    EXPECT_EQ(text_at(first, 4, 5), "A");
    EXPECT_EQ(text_at(first, 5, 5), "B");
    EXPECT_EQ(text_at(sheet_at(again, 1), 4, 5), "C");
    EXPECT_EQ(text_at(first, 1, 2), "Acme");
    EXPECT_TRUE(holds_date(cell_at(first, 2, 2)));
    EXPECT_EQ(text_at(first, 2, 2), "2024-05-01 00:00:00");
    EXPECT_EQ(text_at(first, 4, 2), "news");  // the blank's programme rows stay
}

}  // namespace
}  // namespace tvdispo::testing
