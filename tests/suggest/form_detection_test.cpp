#include "suggest/form_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/layout_workbook.h"

namespace tvdispo {
namespace {

using testing::add_dates;
using testing::add_day_numbers;
using testing::add_row;
using testing::fill_cell;
using testing::layout_sheet;
using testing::layout_snapshot;
using testing::text_cell;
using testing::time_cell;

// The column found for that key, 0 when none was.
std::int64_t column_of(const form_sheet_reading& reading, const std::string& key) {
    const form_column* c = form_column_of(reading, key);
    return c ? c->column : 0;
}

TEST(FormDetection, DayHeadersOfNumbersTextsOrDates) {
    layout_sheet numbers{"S", {}};
    add_day_numbers(numbers, 8, 4, 1, 31);
    add_day_numbers(numbers, 2, 1, 1, 5);  // too short to be a day header
    std::optional<day_run> run = day_header(layout_snapshot(numbers));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->row, 8);
    EXPECT_EQ(run->first_column, 4);
    EXPECT_EQ(run->last_day, 31);

    layout_sheet texts{"S", {}};
    for (int day = 16; day <= 31; ++day)
        texts.cells.push_back(text_cell(3, 5 + day - 16, std::to_string(day)));
    run = day_header(layout_snapshot(texts));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->first_day, 16);
    EXPECT_EQ(run->first_column, 5);

    layout_sheet dates{"S", {}};
    add_dates(dates, 4, 3, 2027, 5, 1, 31);
    run = day_header(layout_snapshot(dates));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->first_day, 1);
    EXPECT_EQ(run->first_column, 3);

    EXPECT_FALSE(day_header(layout_snapshot(layout_sheet{"S", {text_cell(1, 1, "Notes")}})));
}

// German headers two columns in, a caption row of weekday names under the day
// numbers, times as time-of-day cells: the programme rows start below the
// caption row, and each column is told by its header and its values.
TEST(FormDetection, ProgrammeRowsBelowACaptionRow) {
    layout_sheet sheet{"TV Eins", {text_cell(1, 1, "Sendeplan")}};
    add_row(sheet, 5, 2, {"Tage", "Sendung", "Zeit"});
    add_day_numbers(sheet, 5, 5, 1, 31);
    add_row(sheet, 6, 5, {"Sa", "So", "Mo", "Di", "Mi", "Do", "Fr"});
    add_row(sheet, 7, 2, {"1,2,3,4,5", "Nachrichten"});
    sheet.cells.push_back(time_cell(7, 4, 19, 0));
    add_row(sheet, 8, 2, {"6,7", "Film"});
    sheet.cells.push_back(time_cell(8, 4, 20, 15));
    sheet.cells.push_back(text_cell(8, 6, "X"));        // a cell taken before: not a fill
    sheet.cells.push_back(text_cell(10, 1, "Kunde:"));  // below the grid: no campaign cell
    sheet.cells.push_back(text_cell(2, 1, "Kunde:"));
    sheet.cells.push_back(text_cell(3, 1, "Marke:"));
    sheet.cells.push_back(text_cell(3, 2, "..."));
    sheet_snapshot s = layout_snapshot(sheet);
    form_sheet_reading reading = detect_form_sheet(s, *day_header(s));
    EXPECT_EQ(reading.first_programme_row, 7);
    EXPECT_EQ(reading.last_programme_row, 8);
    EXPECT_EQ(column_of(reading, "col_disp_time_start"), 4);
    EXPECT_EQ(column_of(reading, "col_disp_allowed_days"), 2);
    EXPECT_EQ(column_of(reading, "col_disp_show"), 3);
    EXPECT_EQ(form_column_of(reading, "col_disp_show")->sure, confidence::sure);
    EXPECT_EQ(reading.time_example, "19:00:00");
    EXPECT_FALSE(reading.avoided);
    ASSERT_EQ(reading.info.size(), 2u);
    EXPECT_EQ(reading.info[0].prefix, "client");
    EXPECT_EQ(reading.info[0].cell.row, 2);
    EXPECT_EQ(reading.info[0].cell.column, 2);
    EXPECT_EQ(reading.info[1].prefix, "brand");
    EXPECT_EQ(reading.info[1].cell.column, 2) << "a placeholder is written over";
}

// An empty grid (the rows come from the plan): the columns by header alone,
// each only likely.
TEST(FormDetection, AnEmptyGridIsReadByItsHeaders) {
    layout_sheet sheet{"City", {}};
    add_row(sheet, 1, 1, {"Station", "Show", "Start", "Days", "Position"});
    add_day_numbers(sheet, 1, 6, 1, 31);
    sheet_snapshot s = layout_snapshot(sheet);
    form_sheet_reading reading = detect_form_sheet(s, *day_header(s));
    EXPECT_EQ(reading.first_programme_row, 0);
    const std::pair<const char*, std::int64_t> expected[] = {{"col_disp_tv", 1},
                                                             {"col_disp_show", 2},
                                                             {"col_disp_time_start", 3},
                                                             {"col_disp_allowed_days", 4},
                                                             {"col_disp_position", 5}};
    for (const auto& [key, column] : expected) {
        EXPECT_EQ(column_of(reading, key), column) << key;
        if (form_column_of(reading, key)) {
            EXPECT_EQ(form_column_of(reading, key)->sure, confidence::likely) << key;
        }
    }
}

// Grey day cells here and there mark slots without a spot; a fill over whole
// day columns shades weekends and is only noted, also beside grey cells.
TEST(FormDetection, FilledDayCellsMarkUnavailableSlots) {
    auto form = [](bool grey, bool weekends) {
        layout_sheet sheet{"S", {}};
        add_row(sheet, 1, 1, {"Show", "Time"});
        add_day_numbers(sheet, 1, 3, 1, 30);
        for (int row = 2; row <= 5; ++row) {
            add_row(sheet, row, 1,
                    {"Show " + std::to_string(row), std::to_string(row + 10) + ":00"});
            for (int day = 1; day <= 30; ++day) {
                if (weekends && day % 7 == 0)
                    sheet.cells.push_back(fill_cell(row, 2 + day, 0xDDEBF7));
                else if (grey && row == 3 && day % 5 == 0)
                    sheet.cells.push_back(fill_cell(row, 2 + day, 0xC0C0C0));
            }
        }
        sheet_snapshot s = layout_snapshot(sheet);
        return detect_form_sheet(s, *day_header(s));
    };
    form_sheet_reading scattered = form(true, false);
    ASSERT_TRUE(scattered.avoided);
    EXPECT_EQ(scattered.avoided->fill, "FFC0C0C0");
    EXPECT_EQ(scattered.avoided->cells, 6u);
    EXPECT_TRUE(scattered.notes.empty());

    form_sheet_reading weekends = form(false, true);
    EXPECT_FALSE(weekends.avoided);
    ASSERT_EQ(weekends.notes.size(), 1u);
    EXPECT_NE(weekends.notes[0].find("FFDDEBF7 of S shades whole day columns (I, P, W, AD)"),
              std::string::npos)
        << weekends.notes[0];

    form_sheet_reading both = form(true, true);
    ASSERT_TRUE(both.avoided);
    EXPECT_EQ(both.avoided->fill, "FFC0C0C0");
    EXPECT_EQ(both.avoided->cells, 6u);
    EXPECT_EQ(both.notes.size(), 1u);
}

TEST(FormDetection, SpotTableByItsHeader) {
    layout_sheet sheet{"Info", {}};
    add_row(sheet, 9, 1, {"Spot", "Name", "Seconds"});
    std::optional<spot_table_target> table = detect_spot_table(layout_snapshot(sheet), 0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->first_row, 10);
    EXPECT_EQ(table->label_column, 1);
    EXPECT_EQ(table->name_column, 2);
    EXPECT_EQ(table->duration_column, 3);

    layout_sheet two{"Info", {}};
    add_row(two, 4, 2, {"Spot", "Trajanje"});
    table = detect_spot_table(layout_snapshot(two), 0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->label_column, 0);
    EXPECT_EQ(table->name_column, 2);
    EXPECT_EQ(table->duration_column, 3);
}

}  // namespace
}  // namespace tvdispo
