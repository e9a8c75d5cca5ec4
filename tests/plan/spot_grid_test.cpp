#include "plan/spot_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cells/cell_conversions.h"
#include "errors/fatal_error.h"
#include "plan/plan_fixture.h"
#include "support/fatal_message.h"

namespace tvdispo {
namespace {

using testing::blank_at;
using testing::date_at;
using testing::fatal_message;
using testing::number_at;
using testing::plan_cell;
using testing::plan_fixture;
using testing::plan_sheet;
using testing::text_at;
using testing::time_at;

// Scan area F..O (6 .. 15), rows 1 .. 39; labels A, B and the number 7.
const char* const default_general =
    R"("row_max": 40, "col_min": 6, "col_max": 16, "spot_labels": ["A", "B", 7])";

// Station in A, show in B, time in C, allowed days in D, position in E.
const char* const default_profile =
    R"("col_tv": 1, "col_show": 2, "col_time_int": 3, "time_format": "%H:%M",
       "col_allowed_days": 4, "col_position": 5)";

std::string plan_config(const std::string& profile, const std::string& general = default_general) {
    return R"({"general": {)" + general + R"(}, "profile": {)" + profile + "}}";
}

// A title in row 1, the days of May 1 .. 5 in F2 .. J2, captions in row 3,
// then `rows`.
plan_sheet may_plan(std::vector<plan_cell> rows, const std::string& name = "Plan") {
    std::vector<plan_cell> cells{text_at(1, 1, "TV plan May")};
    for (int day = 1; day <= 5; ++day)
        cells.push_back(date_at(2, 5 + day, 2024, 5, day));
    int column = 1;
    for (const char* caption : {"TV", "Show", "Time", "Days", "Pos"}) {
        cells.push_back(text_at(3, column++, caption));
    }
    cells.insert(cells.end(), rows.begin(), rows.end());
    return {name, cells};
}

std::string time_form(const time_of_day& time) {
    switch (time.current) {
        case time_of_day::state::absent:
            return "absent";
        case time_of_day::state::untimed:
            return "untimed";
        case time_of_day::state::hours:
            break;
    }
    return real_text(time.hours);
}

// The text behind a one-character mark. Appended, not joined with +: GCC 12
// wrongly warns of overlapping copies (-Wrestrict) when it inlines the join
// of a literal and a string.
std::string marked(char mark, const std::string& text) {
    std::string form(1, mark);
    form += text;
    return form;
}

// Kind and text of a value: (empty), 'text', #number, @date.
std::string value_form(const value& v) {
    switch (v.kind) {
        case value_kind::empty:
            return "(empty)";
        case value_kind::text:
            return marked('\'', v.text) + "'";
        case value_kind::number:
            return marked('#', cell_text(v));
        case value_kind::date:
            return marked('@', cell_text(v));
        case value_kind::other:
            break;
    }
    return marked('?', cell_text(v));
}

// One line per record, in map order and list order.
std::vector<std::string> rendered(const station_positions& positions) {
    std::vector<std::string> lines;
    for (const auto& [tv, spots] : positions) {
        for (const spot_position& spot : spots) {
            lines.push_back(tv + " | " + spot.show_name + " | " + value_form(spot.date) + " | " +
                            time_form(spot.time_start) + "-" + time_form(spot.time_end) + " | " +
                            value_form(spot.lab) + " | " + value_form(spot.allowed_days) + " | " +
                            value_form(spot.position));
        }
    }
    return lines;
}

station_positions extract(const plan_fixture& plan, const std::string& sheet_name = "Plan") {
    return extract_target_positions(plan.ws(sheet_name), plan.section("general"),
                                    plan.section("profile"));
}

const char* const may1 = "@2024-05-01 00:00:00";
const char* const may3 = "@2024-05-03 00:00:00";

TEST(SpotGrid, ReadsTimesAsTheProfileSays) {
    const std::string untimed_keys = R"("col_tv": 1, "col_allowed_days": 0, "col_position": 0)";
    const std::string timed_keys = untimed_keys + R"(, "col_time_int": 3, "time_format": "%H:%M")";
    struct time_case {
        std::string profile;
        std::optional<plan_cell> time_cell;
        std::string times;
    };
    const time_case cases[] = {
        {timed_keys, text_at(4, 3, "20:00-21:30"), "20.0-21.5"},
        {timed_keys, text_at(4, 3, " 20:00 - 21:30 min"), "20.0-21.5"},
        {timed_keys, text_at(4, 3, "06:00-09:00-12:00"), "6.0-9.0"},
        {timed_keys, text_at(4, 3, "23:30-25:15"), "23.5-25.25"},
        {timed_keys + R"(, "only_start_time": false)", text_at(4, 3, "20:00-21:30"), "20.0-21.5"},
        {timed_keys + R"(, "only_start_time": true)", text_at(4, 3, "20:30"), "20.5-20.5"},
        {timed_keys + R"(, "only_start_time": 1)", text_at(4, 3, " 7:05 h"),
         "7.083333333333333-7.083333333333333"},
        {timed_keys + R"(, "only_start_time": true)", std::nullopt, "absent-absent"},
        {untimed_keys + R"(, "no_time": true, "only_start_time": true)",
         text_at(4, 3, "not a time"), "untimed-untimed"},
        {untimed_keys + R"(, "no_time": 1)", number_at(4, 3, 20), "untimed-untimed"},
        {timed_keys + R"(, "no_time": "yes")", text_at(4, 3, "20:00-21:30"), "20.0-21.5"},
    };
    for (const time_case& each : cases) {
        std::vector<plan_cell> row{text_at(4, 1, "TV One"), text_at(4, 6, "A")};
        if (each.time_cell)
            row.push_back(*each.time_cell);
        plan_fixture plan({may_plan(row)}, plan_config(each.profile));
        std::string expected =
            std::string("tv one |  | ") + may1 + " | " + each.times + " | 'A' | (empty) | (empty)";
        EXPECT_EQ(rendered(extract(plan)), std::vector<std::string>{expected}) << each.profile;
        EXPECT_TRUE(plan.log_lines().empty());
    }
}

TEST(SpotGrid, TimeFaultsEndTheRun) {
    const std::string keys = R"("col_tv": 1, "col_allowed_days": 0, "col_position": 0)";
    const std::string timed_keys = keys + R"(, "col_time_int": 3, "time_format": "%H:%M")";
    const std::string no_hyphen =
        "There is a problem with time intervals in the plan file in row 4 and column 3.";
    struct fault_case {
        std::string profile;
        std::optional<plan_cell> time_cell;
        std::vector<std::string> message_parts;
    };
    const fault_case cases[] = {
        {timed_keys, text_at(4, 3, "20:00"), {no_hyphen}},
        {timed_keys, text_at(4, 3, "20:00\u201321:30"), {no_hyphen}},  // en dash
        {timed_keys, std::nullopt, {"sheet Plan", "cell C4", "nothing"}},
        {timed_keys, number_at(4, 3, 20.5), {"sheet Plan", "cell C4", "the number 20.5"}},
        {timed_keys, time_at(4, 3, 20, 30), {"cell C4", "the time of day 20:30:00"}},
        {timed_keys, text_at(4, 3, "20:00-"), {"sheet Plan, cell C4"}},
        {timed_keys, text_at(4, 3, "20h-21h"), {"sheet Plan, cell C4", "20h"}},
        {timed_keys + R"(, "only_start_time": true)",
         text_at(4, 3, "8 PM"),
         {"sheet Plan, cell C4", "8"}},
        {keys + R"(, "time_format": "%H:%M")", text_at(4, 3, "20:00-21:00"), {"col_time_int"}},
        {keys + R"(, "col_time_int": 3)", text_at(4, 3, "20:00-21:00"), {"time_format"}},
        {keys + R"(, "col_time_int": 0, "time_format": "%H")",
         text_at(4, 3, "20:00-21:00"),
         {"col_time_int", "0"}},
        {R"("col_tv": 1, "col_time_int": 3, "time_format": "%H:%M", "col_position": 0)",
         text_at(4, 3, "20:00-21:00"),
         {"col_allowed_days"}},
        {R"("col_tv": 1, "col_time_int": 3, "time_format": "%H:%M", "col_allowed_days": 0)",
         text_at(4, 3, "20:00-21:00"),
         {"col_position"}},
        {timed_keys + R"(, "col_position": 16385)",
         text_at(4, 3, "20:00-21:00"),
         {"col_position", "16385"}},
    };
    for (const fault_case& each : cases) {
        std::vector<plan_cell> row{text_at(4, 1, "TV One"), text_at(4, 6, "A")};
        if (each.time_cell)
            row.push_back(*each.time_cell);
        plan_fixture plan({may_plan(row)}, plan_config(each.profile));
        std::string message = fatal_message([&] { extract(plan); });
        if (each.message_parts.size() == 1 && each.message_parts[0] == no_hyphen) {
            EXPECT_EQ(message, no_hyphen);
        }
        for (const std::string& part : each.message_parts) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

TEST(SpotGrid, ReadsShowAllowedDaysAndPosition) {
    const std::string untimed = R"("col_tv": 1, "no_time": true)";
    struct row_case {
        std::string profile;
        std::vector<plan_cell> row_cells;
        std::string show_days_position;  // the record's fields after tv and date
    };
    const row_case cases[] = {
        {untimed + R"(, "col_allowed_days": 0, "col_position": 0)",
         {text_at(4, 2, "News"), text_at(4, 4, "1,2"), number_at(4, 5, 3)},
         " | 'A' | (empty) | (empty)"},
        {untimed + R"(, "col_show": 2, "col_allowed_days": -1, "col_position": 0)",
         {},
         "none | 'A' | (empty) | (empty)"},
        {untimed + R"(, "col_show": 2, "col_allowed_days": 0, "col_position": 0)",
         {text_at(4, 2, " \u00A0Late News ")},
         "late news | 'A' | (empty) | (empty)"},
        {untimed + R"(, "col_show": 2, "col_allowed_days": 4, "col_position": 5)",
         {text_at(4, 2, "NONE")},
         "none | 'A' | 'None' | (empty)"},
        {untimed + R"(, "col_allowed_days": 4, "col_position": 5)",
         {text_at(4, 4, "1,2,3"), number_at(4, 5, 3)},
         " | 'A' | '1,2,3' | #3"},
        {untimed + R"(, "col_allowed_days": 4, "col_position": 5)",
         {date_at(4, 4, 2024, 5, 6), text_at(4, 5, "first")},
         " | 'A' | '6' | 'first'"},
        {untimed + R"(, "col_allowed_days": 4, "col_position": 5)",
         {number_at(4, 4, 6), date_at(4, 5, 2024, 5, 6)},
         " | 'A' | '6' | @2024-05-06 00:00:00"},
    };
    for (const row_case& each : cases) {
        std::vector<plan_cell> row{text_at(4, 1, "TV One"), text_at(4, 6, "A")};
        row.insert(row.end(), each.row_cells.begin(), each.row_cells.end());
        plan_fixture plan({may_plan(row)}, plan_config(each.profile));
        std::vector<std::string> lines = rendered(extract(plan));
        ASSERT_EQ(lines.size(), 1u) << each.profile;
        // Drop the fixed head "tv one | " and the date and times in the middle.
        std::string show = lines[0].substr(9, lines[0].find(" | ", 9) - 9);
        std::string tail = lines[0].substr(lines[0].find(" | 'A'"));
        EXPECT_EQ(show + tail, each.show_days_position) << each.profile;
    }
}

TEST(SpotGrid, GuardedReadWarnsAndSkipsTheLabel) {
    // Interval mode with an unreadable time text: the warning must come first,
    // and the time cell must never be read.
    const std::string rest = R"("col_time_int": 3, "time_format": "%H:%M",
                                "col_allowed_days": 0, "col_position": 0)";
    struct guard_case {
        std::string profile;
        std::optional<plan_cell> station;
        std::string error_part;
    };
    const guard_case cases[] = {
        {R"("col_tv": 1, )" + rest, std::nullopt, "nothing"},
        {R"("col_tv": 1, )" + rest, number_at(4, 1, 5), "the number 5"},
        {R"("col_tv": 1, )" + rest, date_at(4, 1, 2024, 5, 1), "the date-time 2024-05-01"},
        {rest, text_at(4, 1, "TV One"), "col_tv"},
        {R"("col_tv": 0, )" + rest, text_at(4, 1, "TV One"), "col_tv is 0"},
        {R"("col_tv": 16385, )" + rest, text_at(4, 1, "TV One"), "col_tv"},
        {R"("col_tv": "A", )" + rest, text_at(4, 1, "TV One"), "col_tv"},
        {R"("col_tv": 1, "col_show": 0, )" + rest, text_at(4, 1, "TV One"), "col_show"},
        {R"("col_tv": 1, "col_show": -3, )" + rest, text_at(4, 1, "TV One"), "col_show"},
        {R"("col_tv": 1, "col_show": null, )" + rest, text_at(4, 1, "TV One"), "col_show"},
    };
    for (const guard_case& each : cases) {
        std::vector<plan_cell> row{text_at(4, 3, "xx"), text_at(4, 6, "A"), text_at(4, 8, "B"),
                                   number_at(4, 10, 7)};
        if (each.station)
            row.push_back(*each.station);
        plan_fixture plan({may_plan(row, "Week 1")}, plan_config(each.profile));
        EXPECT_TRUE(extract(plan, "Week 1").empty()) << each.profile;
        std::vector<std::string> lines = plan.log_lines();
        ASSERT_EQ(lines.size(), 3u) << each.profile;
        const char* heads[] = {"A at row 4 column 6", "B at row 4 column 8",
                               "7 at row 4 column 10"};
        for (int index = 0; index < 3; ++index) {
            std::string head = std::string("Warning: Probably missleading spot value ") +
                               heads[index] + " in sheet Week 1 stacktrace: ";
            EXPECT_EQ(lines[index].substr(0, head.size()), head);
            EXPECT_NE(lines[index].find(each.error_part, head.size()), std::string::npos)
                << lines[index];
        }
    }
}

TEST(SpotGrid, FilesStationsInScanOrder) {
    const std::string profile = R"("col_tv": 1, "col_show": 2, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    plan_fixture plan({may_plan({
                          text_at(5, 1, "  TV One "),
                          text_at(5, 2, "News"),
                          text_at(5, 6, "A"),
                          text_at(5, 8, "A"),  // same label, other day
                          text_at(7, 1, "TV Two"),
                          text_at(7, 7, "B"),
                          text_at(9, 1, "tv one\u00A0"),
                          text_at(9, 2, "Film"),
                          text_at(9, 6, "B"),
                          number_at(9, 10, 7),
                          text_at(11, 1, "   "),
                          text_at(11, 9, "A"),
                      })},
                      plan_config(profile));
    const std::vector<std::string> expected{
        std::string("tv one | news | ") + may1 + " | untimed-untimed | 'A' | (empty) | (empty)",
        std::string("tv one | news | ") + may3 + " | untimed-untimed | 'A' | (empty) | (empty)",
        std::string("tv one | film | ") + may1 + " | untimed-untimed | 'B' | (empty) | (empty)",
        "tv one | film | @2024-05-05 00:00:00 | untimed-untimed | #7 | (empty) | (empty)",
        "tv two | none | @2024-05-02 00:00:00 | untimed-untimed | 'B' | (empty) | (empty)",
        " | none | @2024-05-04 00:00:00 | untimed-untimed | 'A' | (empty) | (empty)",
    };
    EXPECT_EQ(rendered(extract(plan)), expected);
    EXPECT_TRUE(plan.log_lines().empty());
}

TEST(SpotGrid, OnlyEqualValuesAreLabels) {
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    plan_fixture plan({may_plan({
                          text_at(4, 1, "TV One"),
                          text_at(4, 6, "a"),
                          text_at(4, 7, "B"),
                          text_at(4, 8, " A"),
                          text_at(4, 9, "7"),
                          number_at(4, 10, 7.0),
                          text_at(4, 11, "A "),
                          number_at(4, 12, 1),
                          blank_at(4, 13),
                          text_at(4, 14, "None"),
                      })},
                      plan_config(profile));
    std::vector<std::string> lines = rendered(extract(plan));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("@2024-05-02 00:00:00 | untimed-untimed | 'B' |"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("@2024-05-05 00:00:00 | untimed-untimed | #7 |"), std::string::npos)
        << lines[1];
    EXPECT_TRUE(plan.log_lines().empty());
}

TEST(SpotGrid, TakesTheNearestDateAboveInTheLabelsColumn) {
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    struct date_case {
        std::vector<plan_cell> column_cells;  // besides the station cells of column A
        std::vector<std::string> dates;       // of the records, in order
        std::string error;                    // or the fatal error
    };
    const date_case cases[] = {
        {{date_at(2, 6, 2024, 5, 1), date_at(4, 6, 2024, 5, 8), text_at(5, 6, "x"),
          number_at(6, 6, 3), text_at(7, 6, "y"), text_at(8, 6, "A")},
         {"@2024-05-08 00:00:00"},
         ""},
        {{date_at(2, 6, 2024, 5, 1), text_at(3, 6, "A"), date_at(4, 6, 2024, 5, 8),
          text_at(5, 6, "B"), text_at(6, 6, "A")},
         {may1, "@2024-05-08 00:00:00", "@2024-05-08 00:00:00"},
         ""},
        {{date_at(2, 6, 2024, 5, 1, 14, 30), text_at(3, 6, "A")}, {"@2024-05-01 14:30:00"}, ""},
        {{time_at(2, 6, 20, 30), text_at(4, 6, "A")}, {"@20:30:00"}, ""},
        {{date_at(1, 6, 2024, 5, 1), text_at(3, 6, "A")}, {}, "No date found above position F2"},
        {{date_at(2, 7, 2024, 5, 1), text_at(5, 6, "A")}, {}, "No date found above position F2"},
        {{text_at(3, 6, "A"), date_at(5, 6, 2024, 5, 1), text_at(6, 6, "A")},
         {},
         "No date found above position F2"},
        {{text_at(2, 6, "A")}, {}, "No date found above position F2"},
        {{text_at(1, 6, "A"), date_at(2, 6, 2024, 5, 1)}, {}, "No date found above position F1"},
    };
    for (const date_case& each : cases) {
        std::vector<plan_cell> cells = each.column_cells;
        for (int row = 1; row <= 8; ++row)
            cells.push_back(text_at(row, 1, "TV One"));
        plan_fixture plan({{"Plan", cells}}, plan_config(profile));
        if (!each.error.empty()) {
            EXPECT_EQ(fatal_message([&] { extract(plan); }), each.error);
            continue;
        }
        std::vector<std::string> dates;
        station_positions positions = extract(plan);
        for (const spot_position& spot : positions.begin()->second) {
            dates.push_back(value_form(spot.date));
        }
        EXPECT_EQ(dates, each.dates);
    }
}

TEST(SpotGrid, ReadsALegendInsideTheScanAreaLikeAnyLabels) {
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    plan_fixture plan({may_plan({
                          text_at(4, 1, "TV One"),
                          text_at(4, 7, "A"),
                          // the legend: a caption row, then one row per label
                          text_at(20, 6, "Legend"),
                          text_at(21, 6, "A"),
                          text_at(21, 7, "30 sec"),
                          text_at(22, 1, "Note"),
                          text_at(22, 6, "B"),
                          text_at(22, 7, "20 sec"),
                      })},
                      plan_config(profile));
    const std::vector<std::string> expected{
        "tv one |  | @2024-05-02 00:00:00 | untimed-untimed | 'A' | (empty) | (empty)",
        std::string("note |  | ") + may1 + " | untimed-untimed | 'B' | (empty) | (empty)",
    };
    EXPECT_EQ(rendered(extract(plan)), expected);
    std::vector<std::string> lines = plan.log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Warning: Probably missleading spot value A at row 21 column 6 in "
                             "sheet Plan stacktrace: ",
                             0),
              0u)
        << lines[0];
}

TEST(SpotGrid, KeepsDaysOfTheNextMonthAsDated) {
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    plan_fixture plan(
        {{"Plan",
          {date_at(2, 6, 2024, 5, 30), date_at(2, 7, 2024, 5, 31), date_at(2, 8, 2024, 6, 1),
           date_at(2, 9, 2024, 6, 2), text_at(3, 1, "TV One"), text_at(3, 7, "A"),
           text_at(3, 8, "A"), text_at(3, 9, "B")}}},
        plan_config(profile));
    std::vector<std::string> dates;
    station_positions positions = extract(plan);
    for (const spot_position& spot : positions.begin()->second) {
        dates.push_back(value_form(spot.date));
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"@2024-05-31 00:00:00", "@2024-06-01 00:00:00",
                                               "@2024-06-02 00:00:00"}));
}

TEST(SpotGrid, ReadsEachSheetOnItsOwn) {
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    plan_fixture plan(
        {may_plan({text_at(4, 1, "TV One"), text_at(4, 6, "A"), text_at(5, 1, "TV Two"),
                   text_at(5, 7, "B")},
                  "Week 1"),
         may_plan({text_at(4, 1, "TV One"), text_at(4, 9, "B"), text_at(6, 10, "A")}, "Week 2")},
        plan_config(profile));
    station_positions first = extract(plan, "Week 1");
    station_positions second = extract(plan, "Week 2");
    EXPECT_EQ(rendered(first), (std::vector<std::string>{
                                   std::string("tv one |  | ") + may1 +
                                       " | untimed-untimed | 'A' | (empty) | (empty)",
                                   "tv two |  | @2024-05-02 00:00:00 | untimed-untimed | 'B' | "
                                   "(empty) | (empty)"}));
    EXPECT_EQ(rendered(second), (std::vector<std::string>{
                                    "tv one |  | @2024-05-04 00:00:00 | untimed-untimed | 'B' | "
                                    "(empty) | (empty)"}));
    std::vector<std::string> lines = plan.log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("value A at row 6 column 10 in sheet Week 2 stacktrace"),
              std::string::npos)
        << lines[0];
}

// The scan area's bounds: col_min and the row and column before row_max and
// col_max are read; the column before col_min, column col_max and row
// row_max are not, though each holds a label of a named station under a date.
TEST(SpotGrid, ReadsUpToButNotIncludingTheUpperBounds) {
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    std::vector<plan_cell> cells;
    for (int column = 5; column <= 16; ++column)
        cells.push_back(date_at(2, column, 2024, 5, column));
    for (int row : {4, 39, 40}) {
        cells.push_back(text_at(row, 1, "TV " + std::to_string(row)));
        for (int column : {5, 6, 15, 16})
            cells.push_back(text_at(row, column, "A"));
    }
    plan_fixture plan({{"Plan", cells}}, plan_config(profile));
    const std::vector<std::string> expected{
        "tv 4 |  | @2024-05-06 00:00:00 | untimed-untimed | 'A' | (empty) | (empty)",
        "tv 4 |  | @2024-05-15 00:00:00 | untimed-untimed | 'A' | (empty) | (empty)",
        "tv 39 |  | @2024-05-06 00:00:00 | untimed-untimed | 'A' | (empty) | (empty)",
        "tv 39 |  | @2024-05-15 00:00:00 | untimed-untimed | 'A' | (empty) | (empty)",
    };
    EXPECT_EQ(rendered(extract(plan)), expected);
    EXPECT_TRUE(plan.log_lines().empty());
}

TEST(SpotGrid, LooksUpKeysOnlyWhenTheScanNeedsThem) {
    struct key_case {
        std::string general;
        std::string profile;
        std::vector<plan_cell> cells;
        std::string outcome;  // "records: N" or a part of the fatal error
    };
    const std::vector<plan_cell> spot_row{date_at(2, 6, 2024, 5, 1), text_at(4, 1, "TV One"),
                                          text_at(4, 6, "A")};
    const std::string full_profile = R"("col_tv": 1, "no_time": true, "col_allowed_days": 0,
                                        "col_position": 0)";
    const std::string labels = R"("spot_labels": ["A"])";
    const std::string area = R"("row_max": 40, "col_min": 6, "col_max": 16)";
    const key_case cases[] = {
        // Nothing scanned, so nothing else is needed.
        {R"("row_max": 1)", "", spot_row, "records: 0"},
        {R"("row_max": 40, "col_min": 6, "col_max": 6)", "", spot_row, "records: 0"},
        {R"("row_max": 40, "col_min": 9, "col_max": 3)", "", spot_row, "records: 0"},
        // A bound that no sheet has is named even where nothing would be scanned.
        {R"("row_max": -5)", "", spot_row, "row_max is -5"},
        {R"("row_max": 40, "col_min": 0, "col_max": 0)", "", spot_row, "col_min is 0"},
        {R"("row_max": 40, "col_min": 20000, "col_max": 3)", "", spot_row, "col_min is 20000"},
        // No label cell, so no profile key; no non-empty cell, so no spot_labels.
        {default_general, "", {date_at(2, 6, 2024, 5, 1), text_at(4, 6, "C")}, "records: 0"},
        {area, "", {blank_at(4, 6), text_at(4, 1, "outside")}, "records: 0"},
        {area, "", {}, "records: 0"},
        // The largest bounds a sheet allows: read without visiting every position.
        {R"("row_max": 1048577, "col_min": 1, "col_max": 16385, )" + labels,
         full_profile,
         {date_at(2, 16384, 2024, 5, 1), text_at(3, 1, "TV Three"), text_at(3, 16384, "A"),
          text_at(1048576, 1, "TV One"), text_at(1048576, 16384, "A")},
         "records: 2"},
        // Missing keys and bounds that address no cell.
        {R"("col_min": 6, "col_max": 16, )" + labels, full_profile, {}, "row_max"},
        {R"("row_max": 2, "col_max": 16, )" + labels, full_profile, {}, "col_min"},
        {R"("row_max": 2, "col_min": 6, )" + labels, full_profile, {}, "col_max"},
        {area, full_profile, {text_at(4, 1, "TV One"), text_at(4, 6, "x")}, "spot_labels"},
        {R"("row_max": 40, "col_min": 0, "col_max": 16, )" + labels, full_profile, {}, "col_min"},
        {R"("row_max": 40, "col_min": 6, "col_max": 16386, )" + labels,
         full_profile,
         {},
         "col_max"},
        {R"("row_max": 1048578, "col_min": 6, "col_max": 16, )" + labels,
         full_profile,
         {},
         "row_max"},
        {R"("row_max": 40, "col_min": 6, "col_max": 9007199254740993, )" + labels,
         full_profile,
         {},
         "col_max"},
    };
    for (const key_case& each : cases) {
        plan_fixture plan({{"Plan", each.cells}}, plan_config(each.profile, each.general));
        std::string outcome = fatal_message([&] {
            std::size_t records = rendered(extract(plan)).size();
            throw fatal_error("records: " + std::to_string(records));
        });
        EXPECT_NE(outcome.find(each.outcome), std::string::npos)
            << each.general << " gave " << outcome;
        if (each.outcome.rfind("records", 0) == 0) {
            EXPECT_TRUE(plan.log_lines().empty());
        }
    }
}

// A plan of 120 rows by 30 day columns whose labels, stations, dates and
// formatted blank cells follow a fixed pseudo-random pattern; its reading must
// equal one that reads every position of the scan area.
TEST(SpotGrid, VisitsStoredCellsWithTheResultOfReadingEveryPosition) {
    const int rows = 120, columns = 30, col_min = 4;
    std::vector<plan_cell> cells;
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % 100;
    };
    for (int column = col_min; column < col_min + columns; ++column) {
        cells.push_back(date_at(2, column, 2024, 5, column - col_min + 1));
        if (column % 3 == 0)
            cells.push_back(date_at(60, column, 2024, 6, column - col_min + 1));
    }
    for (int row = 3; row <= rows; ++row) {
        if (row == 60)
            continue;
        if (next() < 90)
            cells.push_back(text_at(row, 1, "TV " + std::to_string(row % 7)));
        for (int column = col_min; column < col_min + columns; ++column) {
            std::uint32_t draw = next();
            if (draw < 10) {
                cells.push_back(text_at(row, column, "A"));
            } else if (draw < 14) {
                cells.push_back(number_at(row, column, 7));
            } else if (draw < 18) {
                cells.push_back(blank_at(row, column));
            } else if (draw < 20) {
                cells.push_back(text_at(row, column, "note"));
            }
        }
    }
    const std::string general = R"("row_max": 130, "col_min": 4, "col_max": 34,
                                   "spot_labels": ["A", 7])";
    const std::string profile = R"("col_tv": 1, "no_time": true,
                                   "col_allowed_days": 0, "col_position": 0)";
    plan_fixture plan({{"Plan", cells}}, plan_config(profile, general));

    // The reference: every position, the date walked up per label.
    sheet ws = plan.ws("Plan");
    const value a = make_text("A"), seven = make_number(7);
    std::vector<std::string> expected;
    std::size_t warnings = 0;
    ordered_map<std::vector<std::string>> by_station;
    for (int row = 1; row < 130; ++row) {
        for (int column = 4; column < 34; ++column) {
            value lab = cell_value(cell_at(ws, row, column));
            if (!(lab == a) && !(lab == seven))
                continue;
            value station = cell_value(cell_at(ws, row, 1));
            if (station.kind != value_kind::text) {
                ++warnings;
                continue;
            }
            int up = row - 1;
            while (up >= 2 && !holds_date(cell_at(ws, up, column)))
                --up;
            ASSERT_GE(up, 2);
            by_station[name_key(station)].push_back(
                value_form(cell_value(cell_at(ws, up, column))) + " " + value_form(lab));
        }
    }
    for (const auto& [tv, spots] : by_station) {
        for (const std::string& spot : spots)
            expected.push_back(tv + " | " + spot);
    }

    std::vector<std::string> actual;
    for (const auto& [tv, spots] : extract(plan)) {
        for (const spot_position& spot : spots) {
            actual.push_back(tv + " | " + value_form(spot.date) + " " + value_form(spot.lab));
        }
    }
    EXPECT_GT(expected.size(), 200u);
    EXPECT_GT(warnings, 10u);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(plan.log_lines().size(), warnings);
}

}  // namespace
}  // namespace tvdispo
