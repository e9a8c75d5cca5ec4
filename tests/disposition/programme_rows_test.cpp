#include "disposition/programme_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disposition/disposition_test_support.h"
#include "disposition/slot_matcher.h"
#include "errors/fatal_error.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

// Programme columns: station A, show B, start time C, allowed days D,
// position E; day columns from F. Programme rows from row 4.
constexpr std::int64_t row_start = 4;
const char* const all_columns = R"({"col_disp_tv": 1, "col_disp_show": 2, "col_disp_time_start": 3,
    "col_disp_allowed_days": 4, "col_disp_position": 5, "col_disp_area_start": 6,
    "time_format_disp": "%H:%M")";

std::string profile(const std::string& more_keys = "") {
    return std::string(all_columns) + (more_keys.empty() ? "" : ", " + more_keys) + "}";
}

// A blank of the named sheets whose rows 1 to 10, columns A to G, hold "old".
std::string write_blank(const temp_folder& folder, const std::vector<std::string>& names) {
    std::string path = folder.file("blank.xlsx");
    xlsx_builder book(path);
    for (const std::string& name : names) {
        lxw_worksheet* ws = book.add_sheet(name);
        for (int row = 1; row <= 10; ++row) {
            for (int column = 1; column <= 7; ++column)
                book.text(ws, row, column, "old");
        }
    }
    book.close();
    return path;
}

// A form of one empty sheet, TV1: programme rows come only from the copy.
std::string write_empty_form(const temp_folder& folder) {
    std::string path = folder.file("empty.xlsx");
    xlsx_builder book(path);
    book.add_sheet("TV1");
    book.close();
    return path;
}

spot_position slot(const std::string& show, double hours, int day = 1) {
    spot_position spot = make_spot(day_value(2024, 5, day), time_in_hours(hours), "A", show);
    spot.allowed_days = make_text("1,2,3,4,5");
    return spot;
}

// The programme columns A to E of a row, joined by "|".
std::string programme_of(const sheet& ws, std::int64_t row) {
    std::string joined;
    for (std::int64_t column = 1; column <= 5; ++column) {
        if (column > 1)
            joined += "|";
        joined += text_at(ws, row, column);
    }
    return joined;
}

TEST(ProgrammeRows, EqualNeighboursShareOneRow) {
    temp_folder folder;
    std::string path = write_blank(folder, {"TV1"});
    test_config setup = make_config("{}", profile());
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    copy_programme_rows(wb, setup.disp, "tv1", ws, row_start,
                        {slot("news", 19.5, 1), slot("news", 19.5, 2), slot("film", 20.0, 1),
                         slot("news", 19.5, 3), slot("news", 20.0, 3)});
    EXPECT_EQ(programme_of(ws, 3), "old|old|old|old|old");
    EXPECT_EQ(programme_of(ws, 4), "TV1|NEWS|19:30|1,2,3,4,5|None");
    EXPECT_EQ(programme_of(ws, 5), "TV1|FILM|20:00|1,2,3,4,5|None");
    EXPECT_EQ(programme_of(ws, 6), "TV1|NEWS|19:30|1,2,3,4,5|None");
    EXPECT_EQ(programme_of(ws, 7), "TV1|NEWS|20:00|1,2,3,4,5|None");
    EXPECT_EQ(programme_of(ws, 8), "old|old|old|old|old");
    // Day columns are not touched.
    EXPECT_EQ(text_at(ws, 4, 6), "old");
}

TEST(ProgrammeRows, WritesEachColumnAsThePlanGaveIt) {
    spot_position early = slot("straße", 7.0 + 5.0 / 60.0);
    early.position = make_number(3);
    spot_position without_days = slot("ďalší film", 25.25);
    without_days.allowed_days = make_empty();
    without_days.position = make_text("first in break");
    struct column_case {
        const char* name;
        std::string profile;
        std::string row4;
        std::string row5;
        value_kind position_kind;
    };
    const column_case cases[] = {
        {"every column", profile(), "ČT SPORT|STRASSE|07:05|1,2,3,4,5|3",
         "ČT SPORT|ĎALŠÍ FILM|25:15|None|first in break", value_kind::number},
        {"the show alone", R"({"col_disp_show": 2})", "old|STRASSE|old|old|old",
         "old|ĎALŠÍ FILM|old|old|old", value_kind::text},
    };
    for (const column_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path = write_blank(folder, {"TV1"});
        workbook wb = open_workbook_for_editing(path);
        sheet ws = sheet_at(wb, 0);
        test_config setup = make_config("{}", each.profile);
        copy_programme_rows(wb, setup.disp, "čt sport", ws, row_start, {early, without_days});
        EXPECT_EQ(programme_of(ws, 4), each.row4);
        EXPECT_EQ(programme_of(ws, 5), each.row5);
        EXPECT_EQ(cell_value(cell_at(ws, 4, 5)).kind, each.position_kind);
    }
}

TEST(ProgrammeRows, TargetSheets) {
    struct sheets_case {
        const char* name;
        std::string more_keys;
        std::vector<bool> written;  // per sheet: Info, TV1, TV2
    };
    const sheets_case cases[] = {
        {"the station's sheet alone", "", {false, true, false}},
        {"every sheet when present, even false",
         R"("tv_separated_to_multiple_sheets": false)",
         {true, true, true}},
        {"every sheet when present, whatever it holds",
         R"("tv_separated_to_multiple_sheets": null)",
         {true, true, true}},
    };
    for (const sheets_case& each : cases) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        std::string path = write_blank(folder, {"Info", "TV1", "TV2"});
        test_config setup = make_config("{}", profile(each.more_keys));
        workbook wb = open_workbook_for_editing(path);
        sheet station = sheet_at(wb, 1);
        copy_programme_rows(wb, setup.disp, "tv1", station, row_start,
                            {slot("news", 19.5), slot("film", 21.0)});
        for (int position = 0; position < 3; ++position) {
            SCOPED_TRACE(position);
            sheet ws = sheet_at(wb, position);
            // Each sheet starts afresh: its first row is written, the same
            // rows at the same row numbers.
            EXPECT_EQ(programme_of(ws, 4), each.written[position] ? "TV1|NEWS|19:30|1,2,3,4,5|None"
                                                                  : "old|old|old|old|old");
            EXPECT_EQ(programme_of(ws, 5), each.written[position] ? "TV1|FILM|21:00|1,2,3,4,5|None"
                                                                  : "old|old|old|old|old");
        }
    }
}

TEST(ProgrammeRows, Faults) {
    temp_folder folder;
    std::string path = write_blank(folder, {"TV1"});
    workbook wb = open_workbook_for_editing(path);
    sheet ws = sheet_at(wb, 0);
    spot_position untimed = slot("news", 0);
    untimed.time_start = time_untimed();
    spot_position absent = slot("news", 0);
    absent.time_start = time_absent();

    test_config without_show = make_config("{}", R"({"col_disp_tv": 1})");
    std::string message = fatal_message([&] {
        copy_programme_rows(wb, without_show.disp, "tv1", ws, row_start, {slot("news", 20)});
    });
    EXPECT_NE(message.find("col_disp_show"), std::string::npos) << message;
    // Without positions no row is written, so the show column is not needed.
    copy_programme_rows(wb, without_show.disp, "tv1", ws, row_start, {});

    test_config timed = make_config("{}", profile());
    for (const spot_position& each : {untimed, absent}) {
        fatal_message([&] { copy_programme_rows(wb, timed.disp, "tv1", ws, row_start, {each}); });
    }
    // Without a start-time column a spot without times is copied.
    test_config untimed_profile = make_config("{}", R"({"col_disp_show": 2})");
    copy_programme_rows(wb, untimed_profile.disp, "tv1", ws, 8, {untimed});
    EXPECT_EQ(text_at(ws, 8, 2), "NEWS");
    EXPECT_EQ(text_at(ws, 8, 3), "old");
}

// What the slot matcher makes of the copied rows.
TEST(ProgrammeRows, MatcherReadsTheCopiedRowsBack) {
    temp_folder folder;
    workbook wb = open_workbook_for_editing(write_empty_form(folder));
    sheet ws = sheet_at(wb, 0);
    test_config setup = make_config("{}", profile());
    // ß upper-cases to SS, which lower-cases to ss: the copied row no longer
    // has the spot's show key, so that spot goes by the relaxed pass.
    copy_programme_rows(wb, setup.disp, "tv1", ws, row_start,
                        {slot("film", 21.0), slot("news", 20.0), slot("straße", 20.0)});
    auto row_for = [&](const std::string& show, double hours) -> std::int64_t {
        std::optional<slot_match> found =
            match_once(programme_area{ws, ws, setup.disp, row_start, 100, 1},
                       spot_query{day_value(2024, 5, 6), show, time_in_hours(hours), 1});
        return found ? found->target.row() : 0;
    };
    EXPECT_EQ(row_for("news", 20.0), 5);
    EXPECT_EQ(row_for("film", 21.0), 4);
    EXPECT_EQ(row_for("straße", 20.0), 4);
    // Rows past the copied ones have no allowed days: the search ends there.
    EXPECT_EQ(row_for("news", 22.0), 0);
}

TEST(ProgrammeRows, MatcherMeetsCopiedAllowedDays) {
    temp_folder folder;
    workbook wb = open_workbook_for_editing(write_empty_form(folder));
    sheet ws = sheet_at(wb, 0);
    test_config setup = make_config("{}", profile());
    spot_position without_days = slot("news", 20.0);
    without_days.allowed_days = make_empty();
    spot_position none_text = slot("film", 21.0);
    none_text.allowed_days = make_text("None");  // the plan's allowed-days cell was empty
    copy_programme_rows(wb, setup.disp, "tv1", ws, row_start, {without_days, none_text});
    EXPECT_FALSE(match_once(programme_area{ws, ws, setup.disp, row_start, 100, 1},
                            spot_query{day_value(2024, 5, 6), "news", time_in_hours(20.0), 1}));
    cell allowed_days = cell_at(ws, row_start, 4);
    set_cell_value(allowed_days, make_text("1"));
    std::string message = fatal_message([&] {
        match_once(programme_area{ws, ws, setup.disp, row_start, 100, 1},
                   spot_query{day_value(2024, 5, 6), "film", time_in_hours(21.0), 1});
    });
    EXPECT_NE(message.find("None"), std::string::npos) << message;
}

}  // namespace
}  // namespace tvdispo::testing
