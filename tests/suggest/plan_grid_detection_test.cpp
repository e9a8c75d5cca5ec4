#include "suggest/plan_grid_detection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/layout_workbook.h"

namespace tvdispo {
namespace {

using testing::add_dates;
using testing::add_row;
using testing::date_cell;
using testing::layout_sheet;
using testing::layout_snapshot;
using testing::text_cell;

// The plan profile key of that name; nullptr when it was not drafted.
const draft_key* find_key(const plan_sheet_reading& reading, const std::string& name) {
    for (const draft_key& k : reading.profile_keys) {
        if (k.key == name)
            return &k;
    }
    return nullptr;
}

struct key_expectation {
    const char* key;
    std::int64_t whole;  // for truth keys: 1
    confidence sure;
};

// Each key is drafted with the expected value (a truth as 0 or 1) and confidence.
void expect_keys(const plan_sheet_reading& reading, const std::vector<key_expectation>& keys) {
    for (const key_expectation& k : keys) {
        const draft_key* found = find_key(reading, k.key);
        ASSERT_NE(found, nullptr) << k.key;
        std::int64_t got =
            found->value.is == draft_value::kind::truth ? found->value.truth : found->value.whole;
        EXPECT_EQ(got, k.whole) << k.key << ": " << found->evidence;
        EXPECT_EQ(found->sure, k.sure) << k.key << ": " << found->evidence;
    }
}

// The sheet read as the detector reads a plan sheet, with the station names and
// the forms' texts that tell its columns apart.
plan_sheet_reading read(const layout_sheet& sheet, const std::set<std::string>& names = {},
                        const std::set<std::string>& form_texts = {}) {
    sheet_snapshot s = layout_snapshot(sheet);
    std::vector<date_run> runs = date_runs(s);
    EXPECT_FALSE(runs.empty());
    return detect_plan_sheet(s, runs, names, form_texts);
}

// Croatian headers in row 5 beside the dates, which start in column H; a
// title and a note above, a total below the grid in a column of its own.
TEST(PlanGridDetection, HeadersBesideTheDatesAtAnyRowAndColumn) {
    layout_sheet sheet{"Plan", {text_cell(1, 1, "Medijski plan"), text_cell(3, 2, "Svibanj 2027")}};
    add_row(sheet, 5, 2, {"Kanal", "Emisija", "Vrijeme", "Dani", "Pozicija", ""});
    add_dates(sheet, 5, 8, 2027, 5, 1, 31);
    add_row(sheet, 6, 2, {"TV One", "Vijesti", "19:30-20:00", "1,2,3,4,5", "prvi"});
    add_row(sheet, 7, 2, {"TV One", "Film", "21:00-23:00", "5,6", "zadnji"});
    add_row(sheet, 8, 2, {"TV Two", "Kviz", "18:00-18:30", "1,2,3,4,5,6,7", "prvi"});
    sheet.cells.push_back(text_cell(6, 9, "A"));
    sheet.cells.push_back(text_cell(7, 20, "B"));
    sheet.cells.push_back(text_cell(8, 38, "A"));
    plan_sheet_reading reading = read(sheet);
    EXPECT_EQ(reading.first_column, 8);
    EXPECT_EQ(reading.last_column, 38);
    EXPECT_EQ(reading.last_row, 8);
    EXPECT_EQ(reading.label_cells, 3u);
    ASSERT_EQ(reading.labels.size(), 2u);
    EXPECT_EQ(reading.stations, (std::vector<std::string>{"TV One", "TV Two"}));
    EXPECT_EQ(reading.station_rows.at("TV One"), 2u);
    expect_keys(reading, {{"col_tv", 2, confidence::sure},
                          {"col_show", 3, confidence::sure},
                          {"col_time_int", 4, confidence::sure},
                          {"col_allowed_days", 5, confidence::sure},
                          {"col_position", 6, confidence::sure}});
    EXPECT_EQ(find_key(reading, "only_start_time"), nullptr);
    EXPECT_EQ(find_key(reading, "time_format")->value.text, "%H:%M");
    EXPECT_TRUE(reading.gaps.empty());
}

// No headers: the times and the day lists tell their columns by their values;
// the station column is the one whose names are the forms' sheet names; the
// other text column is the show.
TEST(PlanGridDetection, WithoutHeadersTheValuesTellTheColumns) {
    layout_sheet sheet{"Plan", {}};
    add_dates(sheet, 2, 5, 2027, 5, 1, 31);
    add_row(sheet, 3, 1, {"News", "TV One", "20:00", "1,2,3"});
    add_row(sheet, 4, 1, {"Film", "TV Two", "21:00", "6,7"});
    sheet.cells.push_back(text_cell(3, 6, "A"));
    sheet.cells.push_back(text_cell(4, 7, "A"));
    plan_sheet_reading reading = read(sheet, {"tv one", "tv two"});
    expect_keys(reading, {{"col_tv", 2, confidence::likely},
                          {"col_show", 1, confidence::likely},
                          {"col_time_int", 3, confidence::likely},
                          {"only_start_time", 1, confidence::likely},
                          {"col_allowed_days", 4, confidence::likely},
                          {"col_position", 0, confidence::likely}});

    // Without the forms' names the first text column is a guess, the other
    // one its candidate.
    reading = read(sheet);
    const draft_key* station = find_key(reading, "col_tv");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->sure, confidence::guess);
    EXPECT_EQ(station->value.whole, 1);
    ASSERT_EQ(station->candidates.size(), 1u);
    EXPECT_EQ(station->candidates[0].value.whole, 2);
}

// Two columns of texts besides the station's and no header: the show is the
// one whose values the forms' programme rows hold; without the forms, a guess
// with the other as candidate.
TEST(PlanGridDetection, TheFormsTellTheShowColumn) {
    layout_sheet sheet{"Plan", {}};
    add_dates(sheet, 2, 6, 2027, 5, 1, 31);
    add_row(sheet, 3, 1, {"TV One", "first", "News", "20:00-20:30", "1,2,3"});
    add_row(sheet, 4, 1, {"TV One", "last", "Film", "21:00-23:00", "6,7"});
    sheet.cells.push_back(text_cell(3, 7, "A"));
    sheet.cells.push_back(text_cell(4, 8, "A"));
    plan_sheet_reading reading = read(sheet, {"tv one"}, {"news", "film", "20:00"});
    expect_keys(reading, {{"col_tv", 1, confidence::likely}, {"col_show", 3, confidence::likely}});
    EXPECT_NE(find_key(reading, "col_show")->evidence.find("2 of its 2 shows"), std::string::npos);

    reading = read(sheet, {"tv one"});
    const draft_key* show = find_key(reading, "col_show");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->sure, confidence::guess);
    std::vector<std::int64_t> columns = {show->value.whole};
    for (const draft_candidate& candidate : show->candidates)
        columns.push_back(candidate.value.whole);
    EXPECT_EQ(columns, (std::vector<std::int64_t>{2, 3}));
}

// Times that tvdispo cannot read, and a grid without times, are gaps that
// decide where spots go.
TEST(PlanGridDetection, UnreadableOrMissingTimesAreGaps) {
    layout_sheet dotted{"Plan", {}};
    add_row(dotted, 2, 1, {"Station", "Time"});
    add_dates(dotted, 2, 3, 2027, 5, 1, 10);
    add_row(dotted, 3, 1, {"TV One", "20.00-21.00", "A"});
    plan_sheet_reading reading = read(dotted);
    ASSERT_EQ(reading.gaps.size(), 1u);
    EXPECT_TRUE(reading.gaps[0].places_spots);
    EXPECT_NE(reading.gaps[0].look_at.find("'20.00-21.00'"), std::string::npos)
        << reading.gaps[0].look_at;

    layout_sheet untimed{"Plan", {}};
    add_row(untimed, 2, 1, {"Station"});
    add_dates(untimed, 2, 2, 2027, 5, 1, 10);
    add_row(untimed, 3, 1, {"TV One", "A"});
    reading = read(untimed);
    ASSERT_EQ(reading.gaps.size(), 1u);
    EXPECT_EQ(reading.gaps[0].key, "col_time_int");
}

// Day dates: seven or more consecutive days in consecutive columns; a gap
// of a day or of a column ends a run, and a short run is no grid.
TEST(PlanGridDetection, DateRunsNeedSevenConsecutiveDays) {
    layout_sheet sheet{"Plan", {}};
    add_dates(sheet, 2, 2, 2027, 5, 1, 10);
    add_dates(sheet, 2, 12, 2027, 5, 12, 15);  // the 11th is missing: a short run
    add_dates(sheet, 20, 2, 2027, 4, 25, 30);  // six days only
    add_dates(sheet, 30, 3, 2027, 5, 28, 31);
    add_dates(sheet, 30, 7, 2027, 6, 1, 5);  // on into June
    sheet.cells.push_back(date_cell(40, 1, 2027, 5, 1));
    std::vector<date_run> runs = date_runs(layout_snapshot(sheet));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].row, 2);
    EXPECT_EQ(runs[0].last_column, 11);
    EXPECT_EQ(runs[1].row, 30);
    EXPECT_EQ(runs[1].first_column, 3);
    EXPECT_EQ(runs[1].last_column, 11);
    EXPECT_EQ(runs[1].last.month, 6);
}

}  // namespace
}  // namespace tvdispo

namespace tvdispo {
namespace {

// A row of weekday names under the dates, and a legend below the grid that
// describes no slot, hold no spot labels; a position column of numbers is
// told by its header.
TEST(PlanGridDetection, WeekdayRowsAndLegendsAreNoSpotRows) {
    const char* weekdays[] = {"sub", "ned", "pon", "uto", "sri", "čet", "pet"};
    layout_sheet sheet{"Plan", {}};
    add_row(sheet, 2, 1, {"Televizija", "Emisija", "Vrijeme", "Pozicija"});
    add_dates(sheet, 2, 5, 2027, 5, 1, 31);
    sheet.cells.push_back(text_cell(3, 1, "Dan"));
    for (int day = 1; day <= 31; ++day)
        sheet.cells.push_back(text_cell(3, 4 + day, weekdays[(day - 1) % 7]));
    add_row(sheet, 4, 1, {"TV One", "Vijesti", "19:30-20:00"});
    sheet.cells.push_back(testing::number_cell(4, 4, 2));
    sheet.cells.push_back(text_cell(4, 7, "A"));
    add_row(sheet, 5, 1, {"", "Film", "21:00-22:00"});  // a slot without its station
    sheet.cells.push_back(text_cell(5, 8, "A"));
    add_row(sheet, 9, 5, {"A", "=", "Teaser"});
    plan_sheet_reading reading = read(sheet);
    ASSERT_EQ(reading.labels.size(), 1u);
    EXPECT_EQ(reading.labels[0].text, "A");
    EXPECT_EQ(reading.label_cells, 2u);
    EXPECT_EQ(reading.last_row, 5);
    ASSERT_EQ(reading.notes.size(), 3u);
    EXPECT_NE(reading.notes[0].find("reads as a header of the days"), std::string::npos);
    EXPECT_NE(reading.notes[1].find("describes no slot"), std::string::npos);
    EXPECT_NE(reading.notes[2].find("no station name in column A (rows 5)"), std::string::npos)
        << reading.notes[2];
    expect_keys(reading, {{"col_position", 4, confidence::sure}});
}

}  // namespace
}  // namespace tvdispo
