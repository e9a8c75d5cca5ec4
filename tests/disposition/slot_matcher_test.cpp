#include "disposition/slot_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cells/cell_conversions.h"
#include "disposition/disposition_test_support.h"
#include "errors/fatal_error.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

// The disposition sheet of these tests: row 1 holds captions, programme rows
// start in row 2 with the allowed days in column A, the show in B and the
// start time in C; the day columns start at D (day 1 in D with first day 1).
constexpr std::int64_t first_row = 2;
constexpr std::int64_t area_start = 4;
const char* const every_day = "1,2,3,4,5,6,7";

const char* const grid_profile = R"({"col_disp_area_start": 4, "col_disp_allowed_days": 1,
    "col_disp_show": 2, "col_disp_time_start": 3, "time_format_disp": "%H:%M"})";

// One programme row as typed into the blank; an empty text leaves the cell
// empty.
struct programme_row {
    std::string days;
    std::string show;
    std::string time;
};

using sheet_extra = std::function<void(xlsx_builder&, lxw_worksheet*)>;

// Writes the grid workbook (sheet TV1) into `folder` and gives its path.
std::string write_grid(const temp_folder& folder, const std::vector<programme_row>& rows,
                       const sheet_extra& extra = nullptr) {
    std::string path = folder.file("grid.xlsx");
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet("TV1");
    book.text(ws, 1, 1, "Days");
    book.text(ws, 1, 2, "Show");
    book.text(ws, 1, 3, "Time");
    int row = first_row;
    for (const programme_row& each : rows) {
        if (!each.days.empty())
            book.text(ws, row, 1, each.days);
        if (!each.show.empty())
            book.text(ws, row, 2, each.show);
        if (!each.time.empty())
            book.text(ws, row, 3, each.time);
        ++row;
    }
    if (extra)
        extra(book, ws);
    book.close();
    return path;
}

// The row that both passes give for a spot in May 2024, or 0 for none.
std::int64_t matched_row(const sheet& ws, const config_section& d_conf, int day,
                         const std::string& show, const time_of_day& time, int weekday,
                         std::int64_t row_max = 100, std::int64_t first_day = 1) {
    std::optional<slot_match> found =
        match_once(programme_area{ws, ws, d_conf, first_row, row_max, first_day},
                   spot_query{day_value(2024, 5, day), show, time, weekday});
    if (!found)
        return 0;
    EXPECT_EQ(found->target.column(), area_start + day - first_day);
    EXPECT_EQ(found->target.on().position(), ws.position());
    return found->target.row();
}

struct matcher_case {
    const char* name;
    std::vector<programme_row> rows;
    std::vector<int> filled_rows;  // rows whose cell of the spot's day holds a label already
    std::string show;
    double hours;
    int weekday;
    std::int64_t expected_row;  // 0: no cell
};

TEST(SlotMatcher, BothPassesOverProgrammeRows) {
    const std::vector<programme_row> evening = {{every_day, "a", "19:00"},
                                                {every_day, "b", "20:00"},
                                                {every_day, "c", "21:00"},
                                                {every_day, "d", "20:45"}};
    const matcher_case cases[] = {
        {"exact pass wins over an upper row that the relaxed pass would take",
         {{every_day, "film", "21:00"}, {every_day, "news", "20:00"}},
         {},
         "news",
         20.0,
         3,
         3},
        {"relaxed pass takes the topmost free row not earlier than the spot",
         evening,
         {},
         "x",
         20.5,
         3,
         4},
        {"relaxed pass finds nothing when every row is earlier", evening, {}, "x", 23.5, 3, 0},
        {"show alone does not make the exact pass",
         {{every_day, "news", "19:00"}},
         {},
         "news",
         20.0,
         3,
         0},
        {"start time given as a plain time",
         {{every_day, "news", "21:00"}, {every_day, "news", "20:00"}},
         {},
         "news",
         20.0,
         3,
         3},
        {"start time given as an interval",
         {{every_day, "news", "21:00"}, {every_day, "news", "20:00-20:30"}},
         {},
         "news",
         20.0,
         3,
         3},
        {"start time given as an interval with blanks",
         {{every_day, "news", "21:00"}, {every_day, "news", "20:00 - 20:30"}},
         {},
         "news",
         20.0,
         3,
         3},
        {"show of the row is compared as its key",
         {{every_day, "  NEWS ", "20:00"}},
         {},
         "news",
         20.0,
         3,
         2},
        {"a filled row is passed over although its programme cells are empty",
         {{"", "", ""}, {every_day, "news", "20:00"}},
         {2},
         "news",
         20.0,
         3,
         3},
        {"a filled row is passed over in both passes",
         {{every_day, "news", "20:00"}, {every_day, "film", "21:00"}},
         {2},
         "news",
         20.0,
         3,
         3},
        {"an empty allowed-days cell in a free row ends the search",
         {{"", "film", "19:00"}, {every_day, "news", "20:00"}},
         {},
         "news",
         20.0,
         3,
         0},
        {"an empty start-time cell in a free row ends the search",
         {{every_day, "film", ""}, {every_day, "news", "20:00"}},
         {},
         "news",
         20.0,
         3,
         0},
        {"a row without the weekday is passed over before its time is read",
         {{"6,7", "film", ""}, {every_day, "news", "20:00"}},
         {},
         "news",
         20.0,
         1,
         3},
        {"a weekday list accepts Friday", {{"1,2,3,4,5", "news", "20:00"}}, {}, "news", 20.0, 5, 2},
        {"a weekday list leaves out Saturday",
         {{"1,2,3,4,5", "news", "20:00"}},
         {},
         "news",
         20.0,
         6,
         0},
        {"pieces with blanks around them: Saturday",
         {{" 6 , 7 ", "news", "20:00"}},
         {},
         "news",
         20.0,
         6,
         2},
        {"pieces with blanks around them: Sunday",
         {{" 6 , 7 ", "news", "20:00"}},
         {},
         "news",
         20.0,
         7,
         2},
        {"pieces with blanks around them: not Friday",
         {{" 6 , 7 ", "news", "20:00"}},
         {},
         "news",
         20.0,
         5,
         0},
        {"signed pieces are whole numbers", {{"+3,-1", "news", "20:00"}}, {}, "news", 20.0, 3, 2},
    };
    for (const matcher_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        const int day = 7;
        std::string path =
            write_grid(folder, each.rows, [&](xlsx_builder& book, lxw_worksheet* ws) {
                for (int row : each.filled_rows)
                    book.text(ws, row, area_start + day - 1, "X");
            });
        test_config setup = make_config("{}", grid_profile);
        workbook wb = open_workbook_for_editing(path);
        EXPECT_EQ(matched_row(sheet_at(wb, 0), setup.disp, day, each.show,
                              time_in_hours(each.hours), each.weekday),
                  each.expected_row);
    }
}

TEST(SlotMatcher, SinglePassesFollowTheirRule) {
    temp_folder folder;
    std::string path =
        write_grid(folder, {{every_day, "film", "21:00"}, {every_day, "news", "20:00"}});
    test_config setup = make_config("{}", grid_profile);
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    value date = day_value(2024, 5, 1);
    auto pass = [&](const std::string& show, double hours, bool exact) -> std::int64_t {
        std::optional<slot_match> found =
            find_matching_cell(programme_area{ws, ws, setup.disp, first_row, 100, 1},
                               spot_query{date, show, time_in_hours(hours), 3}, exact);
        if (!found)
            return 0;
        EXPECT_EQ(found->pass, exact ? match_pass::exact : match_pass::relaxed);
        return found->target.row();
    };
    EXPECT_EQ(pass("news", 20.0, true), 3);
    EXPECT_EQ(pass("news", 20.0, false), 2);
    EXPECT_EQ(pass("news", 21.0, true), 0);
    EXPECT_EQ(pass("film", 21.0, false), 2);
    EXPECT_EQ(pass("film", 21.5, false), 0);
}

TEST(SlotMatcher, AllowedDaysFromNumberAndDateCells) {
    // Row 2 holds the number 6, row 3 a date on the 6th: both stand for
    // Saturday alone.
    temp_folder folder;
    std::string path = write_grid(folder, {{"", "number", "20:00"}, {"", "date", "20:00"}},
                                  [](xlsx_builder& book, lxw_worksheet* ws) {
                                      book.number(ws, 2, 1, 6);
                                      book.date(ws, 3, 1, 2023, 11, 6);
                                  });
    test_config setup = make_config("{}", grid_profile);
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        SCOPED_TRACE(weekday);
        EXPECT_EQ(matched_row(ws, setup.disp, 2, "number", time_in_hours(20.0), weekday),
                  weekday == 6 ? 2 : 0);
        EXPECT_EQ(matched_row(ws, setup.disp, 2, "date", time_in_hours(20.0), weekday),
                  weekday == 6 ? 3 : 0);
    }
}

TEST(SlotMatcher, AvoidedColourAndStylesArePassedOver) {
    temp_folder folder;
    const int day = 3;
    const int column = area_start + day - 1;
    std::string path = write_grid(
        folder,
        {{every_day, "news", "20:00"}, {every_day, "news", "20:00"}, {every_day, "news", "20:00"}},
        [&](xlsx_builder& book, lxw_worksheet* ws) {
            book.blank(ws, 2, column, book.format("", 0xFF0000));
            book.blank(ws, 3, column, book.format("", 0x00FF00));
        });
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    std::string red = fill_color_text(cell_at(ws, 2, column));
    int green_style = style_index(cell_at(ws, 3, column));
    ASSERT_FALSE(red.empty());
    ASSERT_NE(green_style, 0);
    auto profile_with = [&](const std::string& keys) {
        return make_config("{}", std::string(grid_profile).insert(1, keys + ", ")).disp;
    };
    struct avoid_case {
        std::string keys;
        std::int64_t expected_row;
    };
    const avoid_case cases[] = {
        {"\"color_to_avoid\": \"" + red + "\"", 3},
        {"\"style_ids_to_avoid\": [" + std::to_string(green_style) + "]", 2},
        {"\"color_to_avoid\": \"" + red + "\", \"style_ids_to_avoid\": [99, " +
             std::to_string(green_style) + "]",
         4},
        {"\"color_to_avoid\": \"" + red.substr(0, 2) + "\"", 2},  // exact text only
        {"\"style_ids_to_avoid\": []", 2},
    };
    for (const avoid_case& each : cases) {
        SCOPED_TRACE(each.keys);
        EXPECT_EQ(matched_row(ws, profile_with(each.keys), day, "news", time_in_hours(20.0), 3),
                  each.expected_row);
    }
}

// The reason the relaxed pass gives for a spot of "news" at 20:00 on day 3
// (a Wednesday): what kept the exact row, or that there is none. A red fill
// marks row 3's cell of the day; the profile avoids it in the cases that say so.
TEST(SlotMatcher, RelaxedMatchSaysWhyTheExactRowWasNotTaken) {
    struct reason_case {
        const char* name;
        std::vector<programme_row> rows;  // from row 2; a label "X" in row 2's cell of the day
        bool label_in_row_2;
        bool avoid_red;
        move_cause cause;
        std::int64_t row;
        std::string detail;  // "red" for the red fill's text
    };
    const reason_case cases[] = {
        {"the exact cell is taken, by the label it holds",
         {{every_day, "news", "20:00"}, {every_day, "film", "21:00"}},
         true,
         false,
         move_cause::cell_taken,
         2,
         "X"},
        {"the exact cell has the avoided fill",
         {{every_day, "film", "21:00"}, {every_day, "news", "20:00"}, {every_day, "late", "22:00"}},
         false,
         true,
         move_cause::cell_avoided_fill,
         3,
         "red"},
        {"the exact row leaves out Wednesday",
         {{"1,2", "news", "20:00"}, {every_day, "film", "21:00"}},
         false,
         false,
         move_cause::weekday_not_allowed,
         2,
         "1,2"},
        {"a free row above with an empty start time ends the search",
         {{every_day, "film", "21:00"}, {every_day, "note", ""}, {every_day, "news", "20:00"}},
         false,
         false,
         move_cause::search_ended,
         3,
         ""},
        {"the show has rows, none at 20:00",
         {{every_day, "news", "19:00"}, {every_day, "news", "21:00"}},
         false,
         false,
         move_cause::no_row_at_start,
         0,
         ""},
        {"no row of the show; a taken row of another show is no reason",
         {{every_day, "film", "20:00"}, {every_day, "late", "22:00"}},
         true,
         false,
         move_cause::no_row_of_show,
         0,
         ""},
    };
    const int day = 3;
    const int column = area_start + day - 1;
    for (const reason_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path =
            write_grid(folder, each.rows, [&](xlsx_builder& book, lxw_worksheet* ws) {
                if (each.label_in_row_2)
                    book.text(ws, 2, column, "X");
                book.blank(ws, 3, column, book.format("", 0xFF0000));
            });
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        std::string red = fill_color_text(cell_at(ws, 3, column));
        std::string profile = std::string(grid_profile);
        if (each.avoid_red)
            profile.insert(1, "\"color_to_avoid\": \"" + red + "\", ");
        test_config setup = make_config("{}", profile);
        programme_area area{ws, ws, setup.disp, first_row, 100, 1};
        spot_query spot{day_value(2024, 5, day), "news", time_in_hours(20.0), 3};
        programme_memo memo;
        std::optional<slot_match> found = find_matching_cell_2ways(area, spot, memo);
        ASSERT_TRUE(found.has_value());
        ASSERT_EQ(found->pass, match_pass::relaxed);
        move_reason reason = explain_relaxed_match(area, spot, memo);
        EXPECT_EQ(reason.cause, each.cause);
        EXPECT_EQ(reason.row, each.row);
        EXPECT_EQ(reason.detail, each.detail == "red" ? red : each.detail);
    }
}

// Without a show column the exact pass never fits; a start time that the
// search never had to read (in a taken row) stops nothing.
TEST(SlotMatcher, RelaxedMatchWithoutShowColumnOrWithUnreadCells) {
    temp_folder folder;
    const int day = 3;
    std::string path =
        write_grid(folder, {{every_day, "news", "not a time"}, {every_day, "news", "20:00"}},
                   [&](xlsx_builder& book, lxw_worksheet* ws) {
                       book.text(ws, 2, area_start + day - 1, "X");
                       book.text(ws, 3, area_start + day - 1, "Y");
                       book.text(ws, 4, 1, every_day);
                       book.text(ws, 4, 3, "21:00");
                   });
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    spot_query spot{day_value(2024, 5, day), "news", time_in_hours(20.0), 3};
    test_config with_show = make_config("{}", grid_profile);
    programme_area area{ws, ws, with_show.disp, first_row, 100, 1};
    programme_memo memo;
    ASSERT_TRUE(find_matching_cell_2ways(area, spot, memo).has_value());
    move_reason reason = explain_relaxed_match(area, spot, memo);
    EXPECT_EQ(reason.cause, move_cause::cell_taken);
    EXPECT_EQ(reason.row, 3);
    EXPECT_EQ(reason.detail, "Y");

    test_config without_show = make_config(
        "{}",
        R"({"col_disp_area_start": 4, "col_disp_time_start": 3, "time_format_disp": "%H:%M"})");
    programme_area plain{ws, ws, without_show.disp, 4, 100, 1};
    programme_memo plain_memo;
    EXPECT_EQ(explain_relaxed_match(plain, spot, plain_memo).cause, move_cause::no_show_column);
}

// The explanations of one station share what they read of the programme
// rows; a later one sees the targets as they stand then, and a programme cell
// written meanwhile (told to the memo) as it reads now.
TEST(SlotMatcher, RelaxedMatchExplanationsOfOneMemoSeeLaterWrites) {
    temp_folder folder;
    const int day = 3;
    std::string path =
        write_grid(folder, {{every_day, "news", "not a time"}, {every_day, "news", "20:00"}},
                   [&](xlsx_builder& book, lxw_worksheet* ws) {
                       book.text(ws, 2, area_start + day - 1, "X");
                       book.text(ws, 4, 1, every_day);
                       book.text(ws, 4, 3, "21:00");
                   });
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    spot_query spot{day_value(2024, 5, day), "news", time_in_hours(20.0), 3};
    test_config setup = make_config("{}", grid_profile);
    programme_area area{ws, ws, setup.disp, first_row, 100, 1};
    programme_memo memo;
    // Row 3 is free: the exact pass takes it, nothing to explain yet.
    std::optional<slot_match> found = find_matching_cell_2ways(area, spot, memo);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->pass, match_pass::exact);
    set_cell_value(found->target, make_text("Y"));
    programme_memo_note_write(memo, ws, found->target);
    found = find_matching_cell_2ways(area, spot, memo);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->pass, match_pass::relaxed);
    move_reason before = explain_relaxed_match(area, spot, memo);
    EXPECT_EQ(before.cause, move_cause::cell_taken);
    EXPECT_EQ(before.row, 3);
    EXPECT_EQ(before.detail, "Y");
    // Row 2's start time, unreadable until now, becomes the spot's own.
    cell time = cell_at(ws, 2, 3);
    set_cell_value(time, make_text("20:00"));
    programme_memo_note_write(memo, ws, time);
    move_reason after = explain_relaxed_match(area, spot, memo);
    EXPECT_EQ(after.cause, move_cause::cell_taken);
    EXPECT_EQ(after.row, 2);
    EXPECT_EQ(after.detail, "X");
}

TEST(SlotMatcher, RepeatedSlotsTakeTheirRowsInTurn) {
    temp_folder folder;
    std::string path = write_grid(
        folder,
        {{every_day, "news", "20:00"}, {every_day, "news", "20:00"}, {every_day, "film", "21:00"}});
    test_config setup = make_config("{}", grid_profile);
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    // Each label written makes its cell taken, so the next spot of the slot
    // goes lower; the third finds no exact row and goes to the relaxed pass,
    // which gives the film's row; the fourth finds nothing.
    struct turn {
        std::int64_t row;
        match_pass pass;
        const char* show;
        double hours;
    };
    for (const turn& expected :
         {turn{2, match_pass::exact, "news", 20.0}, turn{3, match_pass::exact, "news", 20.0},
          turn{4, match_pass::relaxed, "film", 21.0}}) {
        SCOPED_TRACE(expected.row);
        std::optional<slot_match> found =
            match_once(programme_area{ws, ws, setup.disp, first_row, 100, 1},
                       spot_query{day_value(2024, 5, 9), "news", time_in_hours(20.0), 4});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->target.row(), expected.row);
        EXPECT_EQ(found->pass, expected.pass);
        EXPECT_EQ(found->programme.row, expected.row);
        EXPECT_EQ(found->programme.show, expected.show);
        EXPECT_EQ(found->programme.time_start, time_in_hours(expected.hours));
        set_cell_value(found->target, make_text("A"));
    }
    EXPECT_FALSE(match_once(programme_area{ws, ws, setup.disp, first_row, 100, 1},
                            spot_query{day_value(2024, 5, 9), "news", time_in_hours(20.0), 4}));
}

TEST(SlotMatcher, DayColumnFollowsTheSheetsFirstDay) {
    temp_folder folder;
    std::string path = write_grid(folder, {{every_day, "news", "20:00"}});
    test_config setup = make_config("{}", grid_profile);
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    struct column_case {
        int day;
        std::int64_t first_day;
        std::int64_t column;
    };
    for (const column_case& each : {column_case{1, 1, 4}, column_case{17, 16, 5},
                                    column_case{31, 1, 34}, column_case{16, 16, 4}}) {
        std::optional<slot_match> found =
            match_once(programme_area{ws, ws, setup.disp, first_row, 100, each.first_day},
                       spot_query{day_value(2024, 5, each.day), "news", time_in_hours(20.0), 1});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->target.column(), each.column) << each.day;
    }
}

TEST(SlotMatcher, TargetOnOneSheetProgrammeOnTheReference) {
    temp_folder folder;
    std::string path = folder.file("two.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* first = book.add_sheet("TV1");
        lxw_worksheet* second = book.add_sheet("TV1 b");
        book.text(first, 2, 1, every_day);
        book.text(first, 2, 2, "news");
        book.text(first, 2, 3, "20:00");
        book.text(first, 3, 1, every_day);
        book.text(first, 3, 2, "news");
        book.text(first, 3, 3, "20:00");
        book.text(second, 2, 4, "X");  // taken on the searched sheet only
    }
    test_config setup = make_config("{}", grid_profile);
    workbook wb = open_workbook_for_editing(path);
    std::optional<slot_match> found =
        match_once(programme_area{sheet_at(wb, 1), sheet_at(wb, 0), setup.disp, first_row, 100, 1},
                   spot_query{day_value(2024, 5, 1), "news", time_in_hours(20.0), 3});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target.on().position(), 1);
    EXPECT_EQ(found->target.row(), 3);
}

TEST(SlotMatcher, ProfilesWithoutTimes) {
    temp_folder folder;
    std::string path =
        write_grid(folder, {{every_day, "film", ""}, {"6", "news", ""}, {every_day, "news", ""}});
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    const char* with_show =
        R"({"col_disp_area_start": 4, "col_disp_allowed_days": 1, "col_disp_show": 2})";
    const char* without_show = R"({"col_disp_area_start": 4, "col_disp_allowed_days": 1})";
    struct untimed_case {
        const char* profile;
        std::string show;
        int weekday;
        std::int64_t expected_row;
    };
    const untimed_case cases[] = {
        {with_show, "news", 1, 4},  // the exact pass: the show key decides
        {with_show, "news", 6, 3},
        {with_show, "cartoon", 1, 2},  // relaxed: the first free row with the weekday
        {without_show, "news", 1, 2},  // no show column: always the relaxed pass
    };
    for (const untimed_case& each : cases) {
        SCOPED_TRACE(std::string(each.profile) + " " + each.show);
        test_config setup = make_config("{}", each.profile);
        EXPECT_EQ(matched_row(ws, setup.disp, 5, each.show, time_untimed(), each.weekday),
                  each.expected_row);
    }
}

TEST(SlotMatcher, EmptyRowRangeLooksAtNothingButStillNeedsTheAreaStart) {
    temp_folder folder;
    std::string path = write_grid(folder, {{every_day, "news", "20:00"}});
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    test_config setup = make_config("{}", grid_profile);
    for (std::int64_t row_max : {2, 1, -5}) {
        EXPECT_FALSE(match_once(programme_area{ws, ws, setup.disp, first_row, row_max, 1},
                                spot_query{day_value(2024, 5, 1), "news", time_in_hours(20.0), 3}));
    }
    test_config without_area = make_config("{}", R"({"col_disp_show": 2})");
    std::string message = fatal_message([&] {
        find_matching_cell(programme_area{ws, ws, without_area.disp, first_row, first_row, 1},
                           spot_query{day_value(2024, 5, 1), "news", time_in_hours(20.0), 3}, true);
    });
    EXPECT_NE(message.find("col_disp_area_start"), std::string::npos) << message;
}

TEST(SlotMatcher, FaultsOfTheProgrammeCellsAreFatal) {
    struct fault_case {
        const char* name;
        std::vector<programme_row> rows;
        sheet_extra extra;
        const char* profile;
        const char* message_part;
    };
    const fault_case cases[] = {
        {"an empty piece between commas",
         {{"1,,2", "news", "20:00"}},
         nullptr,
         grid_profile,
         "\"1,,2\""},
        {"a final comma", {{"1,2,", "news", "20:00"}}, nullptr, grid_profile, "\"1,2,\""},
        {"a range with a hyphen", {{"1-5", "news", "20:00"}}, nullptr, grid_profile, "\"1-5\""},
        {"blanks alone", {{"   ", "news", "20:00"}}, nullptr, grid_profile, "A2"},
        {"a number with a fraction",
         {{"", "news", "20:00"}},
         [](xlsx_builder& book, lxw_worksheet* ws) { book.number(ws, 2, 1, 6.5); },
         grid_profile,
         "\"6.5\""},
        {"a time of day alone as allowed days",
         {{"", "news", "20:00"}},
         [](xlsx_builder& book, lxw_worksheet* ws) { book.time(ws, 2, 1, 6, 0); },
         grid_profile,
         "A2"},
        {"an unreadable start time",
         {{every_day, "news", "20h"}},
         nullptr,
         grid_profile,
         "the disposition's sheet TV1, cell C2: cannot read the time \"20h\""},
        {"a start time read without time_format_disp",
         {{every_day, "news", "20:00"}},
         nullptr,
         R"({"col_disp_area_start": 4, "col_disp_show": 2, "col_disp_time_start": 3})",
         "time_format_disp"},
    };
    for (const fault_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path = write_grid(folder, each.rows, each.extra);
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        test_config setup = make_config("{}", each.profile);
        std::string message = fatal_message([&] {
            match_once(programme_area{ws, ws, setup.disp, first_row, 100, 1},
                       spot_query{day_value(2024, 5, 1), "news", time_in_hours(20.0), 3});
        });
        EXPECT_NE(message.find(each.message_part), std::string::npos) << message;
    }
}

TEST(SlotMatcher, TimeFormatIsNotNeededWhenNoTimeIsRead) {
    // The row ends the search at its empty allowed-days cell before any time
    // is read, so the missing time_format_disp is never looked up.
    temp_folder folder;
    std::string path = write_grid(folder, {{"", "news", "20:00"}});
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    test_config setup = make_config(
        "{}",
        R"({"col_disp_area_start": 4, "col_disp_allowed_days": 1, "col_disp_time_start": 3})");
    EXPECT_FALSE(match_once(programme_area{ws, ws, setup.disp, first_row, 100, 1},
                            spot_query{day_value(2024, 5, 1), "news", time_in_hours(20.0), 3}));
}

TEST(SlotMatcher, DaysPerSheetKeepsSpotsToTheSheetsDays) {
    // Every row fits, in every column; only the sheet's days may take a spot.
    temp_folder folder;
    std::string path = write_grid(folder, {{every_day, "news", "20:00"}});
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    test_config setup =
        make_config("{}", std::string(grid_profile).insert(1, "\"days_per_sheet\": 16, "));
    struct sheet_day_case {
        std::int64_t first_day;
        int day;
        bool on_sheet;
    };
    const sheet_day_case cases[] = {{1, 1, true},   {1, 16, true},  {1, 17, false},
                                    {17, 17, true}, {17, 31, true}, {17, 16, false},
                                    {17, 1, false}, {33, 31, false}};
    for (const sheet_day_case& each : cases) {
        SCOPED_TRACE(std::to_string(each.first_day) + " " + std::to_string(each.day));
        EXPECT_EQ(matched_row(ws, setup.disp, each.day, "news", time_in_hours(20.0), 3, 100,
                              each.first_day) != 0,
                  each.on_sheet);
    }
}

// row_max far beyond the stored rows: the rows past them read alike, so the
// answer is the one that reading every row up to row_max would give.
TEST(SlotMatcher, HugeRowMaxGivesTheSameAnswerAsAShortOne) {
    const char* untimed_relaxed = R"({"col_disp_area_start": 4})";
    const char* timed = grid_profile;
    struct huge_case {
        const char* name;
        const char* profile;
        std::string show;
        time_of_day time;
        std::int64_t expected_row;
    };
    const huge_case cases[] = {
        // All stored rows of the day column are filled (see below); the first
        // row past them is free and fits.
        {"relaxed pass below the stored rows", untimed_relaxed, "news", time_untimed(), 6},
        // An empty show cell is the show key none, which the spot may have.
        {"exact pass below the stored rows", R"({"col_disp_area_start": 4, "col_disp_show": 2})",
         "none", time_untimed(), 6},
        {"a start-time column ends the search below the stored rows", timed, "news",
         time_in_hours(20.0), 0},
    };
    for (const huge_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path = write_grid(folder, {{every_day, "news", "20:00"}},
                                      [](xlsx_builder& book, lxw_worksheet* ws) {
                                          for (int row = 1; row <= 5; ++row)
                                              book.text(ws, row, 4, "X");
                                      });
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        test_config setup = make_config("{}", each.profile);
        for (std::int64_t row_max : {std::int64_t{50}, std::int64_t{1'000'000'000'000}}) {
            SCOPED_TRACE(row_max);
            EXPECT_EQ(matched_row(ws, setup.disp, 1, each.show, each.time, 3, row_max),
                      each.expected_row);
        }
    }
}

TEST(SlotMatcher, HugeRowMaxFollowsRowsWrittenDuringTheFill) {
    // Labels written below the blank's rows are stored rows too: the next spot
    // of the day goes below them, as a row-by-row walk would place it.
    temp_folder folder;
    std::string path = write_grid(folder, {{every_day, "news", "20:00"}});
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    test_config setup = make_config("{}", R"({"col_disp_area_start": 4})");
    for (std::int64_t expected : {2, 3, 4, 5}) {
        std::optional<slot_match> found =
            match_once(programme_area{ws, ws, setup.disp, first_row, 1'000'000'000'000, 1},
                       spot_query{day_value(2024, 5, 1), "x", time_untimed(), 3});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->target.row(), expected);
        set_cell_value(found->target, make_text("A"));
    }
}

TEST(SlotMatcher, HugeRowMaxWithFormattedRowsBelowTheCells) {
    // Rows 2 and 3 carry a red row format but no cells: the full walk passes
    // over them (avoided colour) and takes row 4, so they count as rows that
    // the sheet stores.
    temp_folder folder;
    std::string path = write_grid(folder, {}, [](xlsx_builder& book, lxw_worksheet* ws) {
        lxw_format* red = book.format("", 0xFF0000);
        worksheet_set_row(ws, 1, LXW_DEF_ROW_HEIGHT, red);
        worksheet_set_row(ws, 2, LXW_DEF_ROW_HEIGHT, red);
    });
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    std::string red = fill_color_text(cell_at(ws, 2, 4));
    ASSERT_FALSE(red.empty());
    test_config setup =
        make_config("{}", "{\"col_disp_area_start\": 4, \"color_to_avoid\": \"" + red + "\"}");
    for (std::int64_t row_max : {std::int64_t{50}, std::int64_t{1'000'000'000'000}}) {
        SCOPED_TRACE(row_max);
        EXPECT_EQ(matched_row(ws, setup.disp, 1, "x", time_untimed(), 3, row_max), 4);
    }
}

// A station's searches through its memo, with every label written and told
// to the memo, give what the plain rule at the top of slot_matcher.h gives
// when every row is walked afresh: the same cell, pass and programme row, on
// sheets with repeated slots, taken and avoided cells, days left out, rows
// that end the search, gaps of rows that no sheet stores, and day columns
// that fall on programme columns (labels written there change the rows).
namespace plain_rule {

struct profile {
    const char* json;  // col_disp_area_start and the programme columns below
    std::int64_t area_start;
    std::int64_t col_days;  // 0: none
    std::int64_t col_show;
    std::int64_t col_time;
    bool avoids_red;
    std::int64_t row_max;
};

std::vector<std::int64_t> weekdays_of(const std::string& text) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = std::min(text.find(',', start), text.size());
        numbers.push_back(std::stoll(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return numbers;
}

// The row that a pass takes, with its programme cells as read.
struct taken_row {
    std::int64_t row = 0;
    match_pass pass = match_pass::exact;
    std::optional<std::string> show;
    time_of_day time;
};

// One pass of the rule, row by row, every cell read afresh.
std::optional<taken_row> walk(const sheet& ws, const profile& p, const std::string& red,
                              std::int64_t date_col, const std::string& show,
                              const time_of_day& time, int weekday, bool exact) {
    for (std::int64_t row = first_row; row < p.row_max; ++row) {
        cell target = cell_at(ws, row, date_col);
        if (!is_empty(cell_value(target)) || (p.avoids_red && fill_color_text(target) == red))
            continue;
        if (p.col_days != 0) {
            value days = cell_value(cell_at(ws, row, p.col_days));
            if (is_empty(days))
                return std::nullopt;
            std::vector<std::int64_t> numbers = weekdays_of(allowed_days_text(days));
            if (std::find(numbers.begin(), numbers.end(), weekday) == numbers.end())
                continue;
        }
        std::optional<std::string> row_show;
        if (p.col_show != 0)
            row_show = name_key(cell_value(cell_at(ws, row, p.col_show)));
        time_of_day row_time = time_untimed();
        if (p.col_time != 0) {
            value stored = cell_value(cell_at(ws, row, p.col_time));
            if (is_empty(stored))
                return std::nullopt;
            std::string text = cell_text(stored);
            row_time = fixed_time_from_string(text.substr(0, text.find('-')), "%H:%M", nullptr);
        }
        bool fits = exact ? row_time == time && row_show == show : !is_earlier(row_time, time);
        if (fits)
            return taken_row{row, exact ? match_pass::exact : match_pass::relaxed, row_show,
                             row_time};
    }
    return std::nullopt;
}

std::optional<taken_row> walk_2ways(const sheet& ws, const profile& p, const std::string& red,
                                    std::int64_t date_col, const std::string& show,
                                    const time_of_day& time, int weekday) {
    if (auto row = walk(ws, p, red, date_col, show, time, weekday, true))
        return row;
    return walk(ws, p, red, date_col, show, time, weekday, false);
}

// A small random sheet in the layout of grid_profile: allowed days in A, show
// in B, start time in C, day columns from D; some rows left out entirely.
std::string write_random_grid(const temp_folder& folder, std::uint32_t seed, bool with_ends) {
    std::uint32_t state = seed;
    auto next = [&](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    const char* days[] = {"1,2,3,4,5,6,7", "1,2,3,4,5", "6,7", "2,4"};
    const char* shows[] = {"news", "film", "sport"};
    const char* times[] = {"19:00", "20:00", "20:30-21:00", "21:00", "18:45"};
    std::string path = folder.file("random.xlsx");
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet("TV1");
    lxw_format* red = book.format("", 0xFF0000);
    for (int row = first_row; row < 70; ++row) {
        if (next(6) == 0)
            continue;  // a row that the sheet does not store
        bool ends = with_ends && row > 50 && next(8) == 0;
        if (!ends)
            book.text(ws, row, 1, days[next(4)]);
        if (next(6) != 0)
            book.text(ws, row, 2, shows[next(3)]);
        if (!(with_ends && row > 50 && next(10) == 0))
            book.text(ws, row, 3, times[next(5)]);
        for (int column = 4; column <= 8; ++column) {
            std::uint32_t roll = next(10);
            if (roll == 0)
                book.text(ws, row, column, "X");
            else if (roll == 1)
                book.blank(ws, row, column, red);
        }
    }
    book.text(ws, 90, 9, "stray");  // a stored row far below the programme rows
    book.blank(ws, 95, 9, red);     // the red that a profile avoids
    book.close();
    return path;
}

}  // namespace plain_rule

TEST(SlotMatcher, SearchesThroughTheMemoGiveWhatFreshWalksGive) {
    const plain_rule::profile profiles[] = {
        {R"("col_disp_area_start": 4, "col_disp_allowed_days": 1, "col_disp_show": 2,
            "col_disp_time_start": 3, "time_format_disp": "%H:%M")",
         4, 1, 2, 3, true, 100},
        // No allowed days and no times: only the stray row far below ends the rows.
        {R"("col_disp_area_start": 4, "col_disp_show": 2)", 4, 0, 2, 0, false, 200},
        // Day 1 falls on the show column and day 2 on the time column.
        {R"("col_disp_area_start": 2, "col_disp_allowed_days": 1, "col_disp_show": 2,
            "col_disp_time_start": 3, "time_format_disp": "%H:%M")",
         2, 1, 2, 3, false, 100},
    };
    const char* shows[] = {"news", "film", "sport", "none", "cartoon"};
    const double hours[] = {19.0, 20.0, 20.5, 21.0, 18.75, 22.0};
    const char* labels[] = {"A", "B", "21:00", "film"};  // the last two read as a time and a show
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        for (const plain_rule::profile& each : profiles) {
            SCOPED_TRACE(std::to_string(seed) + " " + each.json);
            temp_folder folder;
            std::string path = plain_rule::write_random_grid(folder, seed, each.col_days != 0);
            workbook searched = open_workbook_for_editing(path);
            workbook walked = open_workbook_for_editing(path);
            sheet ws = sheet_at(searched, 0);
            sheet reference = sheet_at(walked, 0);
            std::string red = fill_color_text(cell_at(reference, 95, 9));
            ASSERT_FALSE(red.empty());
            std::string json = std::string("{") + each.json +
                               (each.avoids_red ? ", \"color_to_avoid\": \"" + red + "\"}" : "}");
            test_config setup = make_config("{}", json);
            programme_memo memo;
            std::uint32_t state = seed * 7919u;
            for (int spot = 0; spot < 120; ++spot) {
                state = state * 1664525u + 1013904223u;
                int day = 1 + static_cast<int>((state >> 8) % 4);
                std::string show = shows[(state >> 12) % 5];
                time_of_day time =
                    each.col_time == 0 ? time_untimed() : time_in_hours(hours[(state >> 16) % 6]);
                // Mostly the day's weekday; now and then another, as when a
                // station comes back to a sheet under another first day.
                int weekday = (state >> 24) % 4 == 0 ? 1 + static_cast<int>((state >> 4) % 7)
                                                     : 1 + (day * 3) % 7;
                std::optional<slot_match> found = find_matching_cell_2ways(
                    programme_area{ws, ws, setup.disp, first_row, each.row_max, 1},
                    spot_query{day_value(2024, 5, day), show, time, weekday}, memo);
                std::optional<plain_rule::taken_row> expected = plain_rule::walk_2ways(
                    reference, each, red, each.area_start + day - 1, show, time, weekday);
                ASSERT_EQ(found ? found->target.row() : 0, expected ? expected->row : 0)
                    << "spot " << spot << ", day " << day << ", " << show;
                if (!found)
                    continue;
                EXPECT_EQ(found->target.column(), each.area_start + day - 1);
                EXPECT_EQ(found->pass, expected->pass) << "spot " << spot;
                EXPECT_EQ(found->programme.row, expected->row);
                EXPECT_EQ(found->programme.show, expected->show) << "spot " << spot;
                EXPECT_EQ(found->programme.time_start, expected->time) << "spot " << spot;
                value label = make_text(labels[(state >> 20) % 4]);
                set_cell_value(found->target, label);
                programme_memo_note_write(memo, ws, found->target);
                cell mirrored = cell_at(reference, found->target.row(), found->target.column());
                set_cell_value(mirrored, label);
            }
        }
    }
}

// A write that the memo is told of, into a row that ended the day's search,
// opens the rows below it to the next search.
TEST(SlotMatcher, MemoReadsAgainAColumnWrittenOutsideItsRows) {
    temp_folder folder;
    std::string path = write_grid(folder, {{"", "film", "19:00"}, {every_day, "news", "20:00"}});
    test_config setup = make_config("{}", grid_profile);
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    programme_memo memo;
    auto search = [&] {
        std::optional<slot_match> found = find_matching_cell_2ways(
            programme_area{ws, ws, setup.disp, first_row, 100, 1},
            spot_query{day_value(2024, 5, 1), "news", time_in_hours(20.0), 3}, memo);
        return found ? found->target.row() : 0;
    };
    EXPECT_EQ(search(), 0);
    cell ending = cell_at(ws, first_row, area_start);
    set_cell_value(ending, make_text("X"));
    programme_memo_note_write(memo, ws, ending);
    EXPECT_EQ(search(), first_row + 1);
}

}  // namespace
}  // namespace tvdispo::testing
