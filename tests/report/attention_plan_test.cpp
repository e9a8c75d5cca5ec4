#include "report/attention_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/spot_grid.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::temp_folder;
using testing::xlsx_builder;

// Scan area: rows 1 .. 9, columns C .. F (col_min 3, col_max 7).
config_section general_of(const config& conf) {
    return config_section_named(conf, "general");
}

const config plan_config = parse_config(
    R"({"general": {"spot_labels": ["K1", "K2", 5], "row_max": 10, "col_min": 3, "col_max": 7}})");

std::vector<std::string> wheres(const std::vector<attention_item>& items) {
    std::vector<std::string> found;
    for (const attention_item& item : items)
        found.push_back(item.where);
    return found;
}

// A plan's own layout is no mistake: three weeks of weekday names above
// the dates (in English on one sheet, abbreviated Slovenian on another) and
// a Total column of numbers give no item, where a near label, a number
// under another header and a label left of col_min still do.
TEST(PlanAttention, WeekdayRowsAndTotalColumnsAreNoMistakes) {
    const config conf = parse_config(
        R"({"general": {"spot_labels": ["A", "B", "1", "2"], "row_max": 10, "col_min": 2,
            "col_max": 30}})");
    const std::vector<std::vector<std::string>> weeks = {
        {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"},
        {"pon.", "tor.", "sre.", "čet.", "pet.", "sob.", "ned."}};
    temp_folder folder;
    std::string path = folder.file("plan.xlsx");
    {
        xlsx_builder book(path);
        for (std::size_t language = 0; language < weeks.size(); ++language) {
            lxw_worksheet* ws = book.add_sheet("Plan" + std::to_string(language));
            for (int day = 0; day < 21; ++day)
                book.text(ws, 1, 3 + day, weeks[language][day % 7]);
            book.text(ws, 2, 25, "Total");
            book.text(ws, 2, 26, "Notes");
            book.text(ws, 3, 3, "A");
            book.number(ws, 3, 25, 1);
            book.number(ws, 4, 25, 2);
            book.text(ws, 4, 4, "a");   // a near label
            book.number(ws, 4, 26, 2);  // a number under another header
            book.text(ws, 5, 1, "B");   // left of col_min
        }
    }
    workbook plan = open_workbook_cached(path);
    for (std::size_t language = 0; language < weeks.size(); ++language) {
        std::string name = "Plan" + std::to_string(language);
        SCOPED_TRACE(name);
        std::vector<attention_item> items =
            plan_sheet_attention(sheet_by_name(plan, name), general_of(conf), "plan.xlsx");
        std::string where = "plan.xlsx, sheet " + name + ", cell ";
        EXPECT_THAT(wheres(items), ElementsAre(where + "D4", where + "Z4", where + "A5"));
        ASSERT_EQ(items.size(), 3u);
        EXPECT_THAT(items[2].what, HasSubstr("1 label stands left of the scan area"));
        EXPECT_THAT(items[2].check, HasSubstr("config.json: general.col_min (line 1)"));
    }
}

TEST(PlanAttention, NearLabelsInsideAndLabelsJustOutside) {
    temp_folder folder;
    std::string path = folder.file("plan.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("Plan");
        book.text(ws, 3, 3, "K1");    // a label
        book.text(ws, 3, 4, "k1");    // another case
        book.text(ws, 4, 5, " K2 ");  // blanks
        book.text(ws, 4, 6, "K4");    // not near any label: no item
        book.text(ws, 5, 7, "K1");    // column G = col_max
        book.number(ws, 6, 8, 5);     // a number label further right
        book.text(ws, 10, 3, "K2");   // row 10 = row_max
        book.text(ws, 2, 1, "k1");    // outside, not a label: no item
        lxw_worksheet* sound = book.add_sheet("Sound");
        book.text(sound, 3, 3, "K1");
        book.text(sound, 3, 9, "legend");
    }
    workbook plan = open_workbook_cached(path);
    std::vector<attention_item> items =
        plan_sheet_attention(sheet_by_name(plan, "Plan"), general_of(plan_config), "plan.xlsx");
    EXPECT_THAT(
        wheres(items),
        ElementsAre("plan.xlsx, sheet Plan, cell D3", "plan.xlsx, sheet Plan, cell E4",
                    "plan.xlsx, sheet Plan, cell G5 and more", "plan.xlsx, sheet Plan, cell C10"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(items[0].what, HasSubstr("\"k1\" is nearly the label \"K1\""));
    EXPECT_THAT(items[2].what, HasSubstr("2 labels stand right of the scan area"));
    EXPECT_THAT(items[2].check, HasSubstr("general.col_max"));
    EXPECT_THAT(items[3].check, HasSubstr("general.row_max"));
    EXPECT_TRUE(
        plan_sheet_attention(sheet_by_name(plan, "Sound"), general_of(plan_config), "plan.xlsx")
            .empty());
}

// A typed 1 is a number to a spreadsheet: labels held in the other kind are
// never read, so each label gets one item with the count of its cells.
TEST(PlanAttention, LabelsHeldInTheOtherKind) {
    temp_folder folder;
    std::string path = folder.file("plan.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("Plan");
        book.number(ws, 3, 3, 1);  // the text label "1" typed as a number
        book.number(ws, 5, 4, 1);
        book.number(ws, 4, 5, 2);
        book.text(ws, 4, 6, "3");   // the number label 3 stored as text
        book.text(ws, 6, 3, " 1");  // nearly the label "1"
        book.number(ws, 6, 4, 4);   // no label at all
        book.text(ws, 7, 3, "1");   // a label
    }
    const config conf = parse_config(
        R"({"general": {"spot_labels": ["1", "2", 3], "row_max": 10, "col_min": 3, "col_max": 7}})");
    workbook plan = open_workbook_cached(path);
    std::vector<attention_item> items =
        plan_sheet_attention(sheet_by_name(plan, "Plan"), general_of(conf), "plan.xlsx");
    EXPECT_THAT(
        wheres(items),
        ElementsAre("plan.xlsx, sheet Plan, cell C6", "plan.xlsx, sheet Plan, cell C3 and more",
                    "plan.xlsx, sheet Plan, cell E4", "plan.xlsx, sheet Plan, cell F4"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(items[0].what, HasSubstr("\" 1\" is nearly the label \"1\""));
    EXPECT_EQ(items[1].what,
              "2 cells hold the number 1, but spot_labels has the text \"1\": not read as spots");
    EXPECT_THAT(items[1].check, HasSubstr("write 1 without quotes in general.spot_labels"));
    EXPECT_THAT(items[2].what, HasSubstr("1 cell holds the number 2"));
    EXPECT_EQ(items[3].what,
              "1 cell holds the text \"3\", but spot_labels has the number 3: not read as spots");
}

// A label left out of spot_labels leaves its cells as plain texts: a short
// text in many cells of the scan area is named once; notes and a text met
// twice are not.
TEST(PlanAttention, AShortTextInManyCellsLooksLikeALabel) {
    temp_folder folder;
    std::string path = folder.file("plan.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("Plan");
        for (int row = 2; row <= 5; ++row)
            book.text(ws, row, 4, "B");  // four cells of a label left out
        for (int row = 2; row <= 5; ++row)
            book.text(ws, row, 5, "see the note");  // a longer text
        book.text(ws, 2, 6, "x");
        book.text(ws, 3, 6, "x");  // two cells only
        book.text(ws, 4, 6, "K1");
    }
    workbook plan = open_workbook_cached(path);
    std::vector<attention_item> items =
        plan_sheet_attention(sheet_by_name(plan, "Plan"), general_of(plan_config), "plan.xlsx");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(
        items[0].what,
        "The text \"B\" stands in 4 cells of the scan area but is no label: not read as spots");
    EXPECT_EQ(items[0].where, "plan.xlsx, sheet Plan, cell D2 and more");
}

// A date typed as text is no date to the reading, which then stops on the
// label below it ("No date found above ..."): the item says why.
TEST(PlanAttention, DatesTypedAsText) {
    temp_folder folder;
    std::string path = folder.file("plan.xlsx");
    {
        xlsx_builder book(path);
        lxw_worksheet* ws = book.add_sheet("Plan");
        book.text(ws, 1, 4, "03.05.2027");
        book.text(ws, 1, 5, "2027-05-04");
        book.text(ws, 1, 6, "5.5.");
        book.text(ws, 2, 3, "1.5-2.5");  // a note of a span: no date
        book.text(ws, 2, 4, "K1");
    }
    workbook plan = open_workbook_cached(path);
    std::vector<attention_item> items =
        plan_sheet_attention(sheet_by_name(plan, "Plan"), general_of(plan_config), "plan.xlsx");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].what,
              "2 cells hold a date typed as text, such as \"03.05.2027\", which is no date");
    EXPECT_EQ(items[0].where, "plan.xlsx, sheet Plan, cell D1 and more");
}

// A spot read from row 8 of the plan sheet "Plan" (the record's only one).
spot_position dated_spot(int year, int month, int day, std::int64_t column) {
    spot_position spot;
    spot.plan_sheet = "Plan";
    spot.plan_row = 8;
    spot.plan_column = column;
    spot.date = make_calendar_date({year, month, day});
    return spot;
}

TEST(PlanAttention, CampaignDatesAndSpotsOfAnotherMonth) {
    run_record record;
    record.campaign = campaign_record{"Acme", "Cola", "Summer", calendar_date{2025, 6, 30},
                                      calendar_date{2025, 6, 1}};
    record_plan_sheet(record, "Plan", false, "grid");
    station_positions found;
    found["tv1"] = {
        dated_spot(2025, 6, 3, 5),                               // the campaign month
        dated_spot(2025, 5, 4, 7),                               // a date of the wrong month
        dated_spot(2025, 5, 4, 7),  dated_spot(2025, 7, 8, 8),   // a slip among June's days
        dated_spot(2025, 6, 9, 9),  dated_spot(2025, 7, 1, 10),  // the plan runs on into July
        dated_spot(2025, 7, 1, 10),                              // so too without a profile
        dated_spot(2025, 7, 2, 11), dated_spot(2025, 7, 3, 12),  // next month, yet booked
    };
    number_walk_spots(found, 0);
    record_spots_read(record, found);
    const spot_outcome outcomes[] = {
        spot_outcome::exact,      spot_outcome::exact,       spot_outcome::exact,
        spot_outcome::next_month, spot_outcome::exact,       spot_outcome::next_month,
        spot_outcome::no_profile, spot_outcome::not_reached, spot_outcome::exact,
    };
    for (std::size_t index = 0; index < record.spots.size(); ++index)
        record.spots[index].outcome = outcomes[index];
    record.spots.back().placement = form_placement{"TV1", 5, 6, true, "", {}};
    std::vector<attention_item> items = campaign_attention(record, "plan.xlsx");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(items[0].what, HasSubstr("starts on 2025-06-30, after its end on 2025-06-01"));
    EXPECT_THAT(items[1].what, HasSubstr("2 spots stand under the date 2025-05-04"));
    EXPECT_EQ(items[1].where, "plan.xlsx, sheet Plan, cell G8 and below");
    EXPECT_THAT(items[2].what, HasSubstr("1 spot stands under the date 2025-07-08 00:00:00, of "
                                         "the next month, left of dates of the campaign month"));
    EXPECT_EQ(items[2].where, "plan.xlsx, sheet Plan, cell H8");
    EXPECT_THAT(items[3].what, HasSubstr("1 spot stands under the date 2025-07-03"));
}

}  // namespace
}  // namespace tvdispo
