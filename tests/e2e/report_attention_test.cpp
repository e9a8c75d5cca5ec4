// The attention that the report and tvdispo --check give, seen from the real
// binary on campaigns with real mistakes: moved spots grouped by their pair
// of slots with the matcher's reason, the plan's own layout taken for no
// mistake, and the mistakes that a run passes over without a word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/hostile_workbook.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

const std::string report_key = "\"file_report\": \"report.xlsx\"";

// A programme row of a blank: allowed days, show, start time, and the days
// whose cell already holds "X".
struct blank_row {
    std::string days;
    std::string show;
    std::string time;
    std::vector<int> taken_days = {};
};

// A blank of the fixture's layout (programme rows from row 3: A allowed
// days, B show, C start time; day d in column 3 + d) with `rows` on the
// sheet `station`; `caption` goes into A1 when given.
void write_blank(const std::string& path, const std::string& station,
                 const std::vector<blank_row>& rows, const std::string& caption = "") {
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet(station);
    if (!caption.empty())
        book.text(ws, 1, 1, caption);
    int row = 3;
    for (const blank_row& each : rows) {
        book.text(ws, row, 1, each.days);
        book.text(ws, row, 2, each.show);
        book.text(ws, row, 3, each.time);
        for (int day : each.taken_days)
            book.text(ws, row, 3 + day, "X");
        ++row;
    }
    book.close();
}

// The texts of a report sheet's rows from row 2 down to the first with an
// empty first cell, `columns` wide.
std::vector<std::vector<std::string>> sheet_rows(const std::string& report, const std::string& name,
                                                 int columns) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, name);
    std::vector<std::vector<std::string>> rows;
    for (int row = 2; !is_empty(cell_value(cell_at(ws, row, 1))); ++row) {
        std::vector<std::string> texts;
        for (int column = 1; column <= columns; ++column)
            texts.push_back(cell_text(cell_value(cell_at(ws, row, column))));
        rows.push_back(texts);
    }
    return rows;
}

// Spots of TV One with one label in one show and slot, one on each of the days.
std::vector<fixture_spot> spots_on(const std::string& show, const std::string& time,
                                   const std::vector<int>& days, const std::string& label) {
    std::vector<fixture_spot> spots;
    for (int day : days)
        spots.push_back({"TV One", show, time, day, label});
    return spots;
}

// The days first to last, both included.
std::vector<int> days_from_to(int first, int last) {
    std::vector<int> days;
    for (int day = first; day <= last; ++day)
        days.push_back(day);
    return days;
}

// Forty spots that the relaxed pass moves, of three pairs of slots, for
// three reasons that the form shows: no row of the show (late), a row of
// the show at another start (news), and a row of the show that leaves out
// the weekend or whose cell is taken (quiz). February 2024 starts on a
// Thursday: the 3rd is a Saturday.
TEST(ReportAttentionRun, FortyMovesOfThreePairsGiveThreeItemsAndEachSpotItsReason) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    std::vector<fixture_spot> spots = spots_on("Late", "20:30-21:00", days_from_to(1, 20), "A");
    for (const fixture_spot& each : spots_on("News", "19:00-19:30", days_from_to(1, 10), "B"))
        spots.push_back(each);
    for (const fixture_spot& each :
         spots_on("Quiz", "22:00-22:30", {3, 4, 5, 6, 10, 11, 17, 18, 24, 25}, "C"))
        spots.push_back(each);
    ASSERT_EQ(spots.size(), 40u);
    campaign.plan_sheets = {{"Plan", spots}};
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One",
                {{"1,2,3,4,5,6,7", "News", "19:30"},
                 {"1,2,3,4,5,6,7", "Film", "21:00"},
                 {"1,2,3,4,5", "Quiz", "22:00", {5, 6}},
                 {"1,2,3,4,5,6,7", "Late Quiz", "22:30"}});

    program_result result = run_tvdispo(folder.path());
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    std::string report = folder.file("report.xlsx");

    std::vector<std::vector<std::string>> items = sheet_rows(report, "Attention", 3);
    std::vector<std::vector<std::string>> moved;
    for (const std::vector<std::string>& item : items) {
        if (item[0].find(" of tv one planned in ") != std::string::npos)
            moved.push_back(item);
    }
    ASSERT_EQ(moved.size(), 3u) << ::testing::PrintToString(items);
    EXPECT_THAT(moved[0][0], HasSubstr("20 spots of tv one planned in late at 20:30 were booked "
                                       "in film at 21:00 by the relaxed pass, on 1, 2, 3"));
    EXPECT_THAT(moved[0][2], HasSubstr("why: the form has no row of late."));
    EXPECT_THAT(moved[1][0], HasSubstr("10 spots of tv one planned in news at 19:00 were booked "
                                       "in news at 19:30"));
    EXPECT_THAT(moved[1][2], HasSubstr("why: the form has rows of news, none at 19:00."));
    EXPECT_THAT(moved[2][0], HasSubstr("10 spots of tv one planned in quiz at 22:00 were booked "
                                       "in late quiz at 22:30"));
    EXPECT_THAT(moved[2][2], HasSubstr("the exact row 5 allows the days 1,2,3,4,5 only (8 spots)"));
    EXPECT_THAT(moved[2][2],
                HasSubstr("the exact row 5 (quiz at 22:00) was taken that day (2 spots)"));
    EXPECT_THAT(moved[2][1], HasSubstr("plan.xlsx, sheet Plan, cells "));
    EXPECT_THAT(moved[2][1], HasSubstr(" and 6 more"));

    // The Spots sheet keeps a row per spot, each with the reason of its own
    // day; the show is the plan's show key.
    std::map<std::string, std::string> why_by_show_and_date;
    std::vector<std::vector<std::string>> rows = sheet_rows(report, "Spots", 18);
    ASSERT_EQ(rows.size(), 40u);
    for (const std::vector<std::string>& row : rows) {
        EXPECT_EQ(row[11], "moved") << row[6] << " " << row[4];
        why_by_show_and_date[row[6] + " " + row[4].substr(0, 10)] = row[17];
    }
    EXPECT_EQ(why_by_show_and_date["late 2024-02-07"], "the form has no row of late");
    EXPECT_EQ(why_by_show_and_date["news 2024-02-07"], "the form has rows of news, none at 19:00");
    EXPECT_EQ(why_by_show_and_date["quiz 2024-02-05"],
              "the exact row's cell H5 was taken by \"X\"");
    EXPECT_EQ(why_by_show_and_date["quiz 2024-02-10"],
              "the exact row 5 allows the days 1,2,3,4,5, not Sat");

    // Each form cell links to the form, opened at that cell.
    std::string spots_xml = workbook_part(report, "xl/worksheets/sheet2.xml");
    std::size_t links = 0;
    for (std::size_t at = spots_xml.find("<hyperlink "); at != std::string::npos;
         at = spots_xml.find("<hyperlink ", at + 1))
        ++links;
    EXPECT_EQ(links, 40u);
    EXPECT_THAT(spots_xml, HasSubstr("location=\"'TV One'!H6\""));  // Late, 5 February, Film
    EXPECT_THAT(workbook_part(report, "xl/worksheets/_rels/sheet2.xml.rels"),
                HasSubstr("Target=\"Dispozicija%20ALPHA%20%20-%20Acme%20Cola%201.2.2024-29.2."
                          "2024.xlsx\" TargetMode=\"External\""));
}

// The Summary's reconciliation: each label's booked spots and seconds (its
// cover-page duration times the count), per week of February 2024 (Thursday
// 1st: the weeks are 1-4, 5-11, ...) and in all; a duration that is no
// number ("long") gives no seconds, while one typed as text ("20") does.
TEST(ReportAttentionRun, SummaryReconcilesLabelsSecondsAndWeeks) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.spots_info = {{"Spot one", "20"}, {"Spot two", "30"}, {"Spot three", "long"}};
    campaign.plan_sheets = {{"Plan",
                             {{"TV One", "News", "20:00-20:30", 2, "A"},
                              {"TV One", "News", "20:00-20:30", 6, "A"},
                              {"TV One", "Film", "21:00-21:30", 6, "B"},
                              {"TV One", "Film", "21:00-21:30", 7, "C"},
                              {"TV One", "News", "20:00-20:30", 29, "B"}}}};
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;

    workbook book = open_workbook_cached(folder.file("report.xlsx"));
    sheet ws = sheet_by_name(book, "Summary");
    int row = 1;
    while (row < 200 && !cell_text(cell_value(cell_at(ws, row, 1))).starts_with("Booked per"))
        ++row;
    ASSERT_LT(row, 200);
    EXPECT_EQ(cell_text(cell_value(cell_at(ws, row + 1, 1))), "tv one");
    auto line = [&](int at) {
        std::vector<std::string> texts;
        for (int column : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12})
            texts.push_back(cell_text(cell_value(cell_at(ws, at, column))));
        return texts;
    };
    using texts = std::vector<std::string>;
    EXPECT_EQ(line(row + 2),
              (texts{"Label", "Spot", "Seconds each", "Booked", "Seconds", "Days 1–4", "Days 5–11",
                     "Days 12–18", "Days 19–25", "Days 26–29"}));
    EXPECT_EQ(line(row + 3), (texts{"A", "Spot one", "20", "2", "40", "1", "1", "0", "0", "0"}));
    EXPECT_EQ(line(row + 4), (texts{"B", "Spot two", "30", "2", "60", "0", "1", "0", "0", "1"}));
    EXPECT_EQ(line(row + 5),
              (texts{"C", "Spot three", "not a number", "1", "None", "0", "1", "0", "0", "0"}));
    EXPECT_EQ(line(row + 6),
              (texts{"Spots", "None", "None", "5", "None", "1", "3", "0", "0", "1"}));
    EXPECT_EQ(line(row + 7), (texts{"Seconds (known durations)", "None", "None", "None", "100",
                                    "20", "50", "0", "0", "30"}));
}

// A plan sheet whose scan area holds a row of weekday names over the dates
// and a Total column of numbers (with "1" a label, the number 1 under Total
// would look like a label typed as a number): no item comes of them.
TEST(ReportAttentionRun, WeekdayRowAndTotalColumnGiveNoItem) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.spot_labels = {"A", "B", "1"};
    campaign.plan_sheets = {};
    campaign.edit_cover = [](xlsx_builder& book, lxw_worksheet*) {
        static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        lxw_worksheet* plan = book.add_sheet("Plan");
        for (int day = 1; day <= 29; ++day) {
            book.text(plan, 1, 4 + day, names[(day + 2) % 7]);  // 1 February 2024: Thursday
            book.date(plan, 2, 4 + day, 2024, 2, day);
        }
        book.text(plan, 2, 35, "Total");
        book.text(plan, 3, 1, "TV One");
        book.text(plan, 3, 2, "News");
        book.text(plan, 3, 3, "20:00-20:30");
        book.text(plan, 3, 4 + 5, "A");
        book.number(plan, 3, 35, 1);
    };
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One", {{"1,2,3,4,5,6,7", "News", "20:00"}});
    program_result result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_output << result.standard_error;
    EXPECT_THAT(result.standard_output, HasSubstr("\nAttention: 0\n"));
}

// A form open in an office program while the run replaces it: the report
// tells the planner that the program still shows the earlier form.
TEST(ReportAttentionRun, AnOutputOpenElsewhereIsToldAfterTheRun) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    write_campaign(campaign, folder.path());
    const std::string output = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
    write_file(folder.file(".~lock." + output + "#"), "x");
    program_result result = run_tvdispo(folder.path());
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    std::vector<std::string> found;
    for (const std::vector<std::string>& item :
         sheet_rows(folder.file("report.xlsx"), "Attention", 3))
        if (item[0].starts_with(output))
            found = item;
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0], output +
                            " was open in another program while this run replaced it: that "
                            "program still shows the earlier form, and saving it there would put "
                            "the earlier form back over this run's");
    EXPECT_THAT(found[1], HasSubstr(".~lock." + output + "#, the lock file of an office program"));
    EXPECT_THAT(found[2], HasSubstr("without saving it, then open it again"));
}

// Mistakes that a run passes over without a word, one per case, each an
// item of --check where the fix belongs; a plain run prints and logs
// nothing of them.
TEST(ReportAttentionRun, SilentMistakesBecomeItems) {
    struct mistake {
        const char* name;
        std::function<void(campaign_fixture&)> change;  // before the campaign is written
        std::function<void(const temp_folder&)> after;  // then, in its folder
        int check_status;
        std::vector<std::string> expected;  // in the check's attention listing
    };
    const std::vector<mistake> mistakes = {
        {"col_min one too large: the 1st's label is left of the scan area",
         [](campaign_fixture& campaign) {
             campaign.plan_sheets = {{"Plan",
                                      {{"TV One", "News", "20:00-20:30", 1, "A"},
                                       {"TV One", "News", "20:00-20:30", 5, "B"}}}};
         },
         [](const temp_folder& folder) {
             std::string config = read_file(folder.file("config.json"));
             config.replace(config.find("\"col_min\": 5"), 12, "\"col_min\": 6");
             write_file(folder.file("config.json"), config);
         },
         3,
         {"1 label stands left of the scan area and is not read",
          "where: plan.xlsx, sheet Plan, cell E3",
          "check: check config.json: general.col_min (line 7)"}},
        {"a key given twice",
         [](campaign_fixture& campaign) {
             campaign.profiles[0].extra_json =
                 "\"row_disp_brand\": 1, \"col_disp_brand\": 2,\n    \"row_disp_brand\": 2";
         },
         nullptr,
         0,
         {"\"alpha_disp\".row_disp_brand is given 2 times in one object; the run takes the last",
          "where: config.json: \"alpha_disp\".row_disp_brand (lines 9 and 10)",
          "only line 10 is read"}},
        {"the plan open in an office program",
         nullptr,
         [](const temp_folder& folder) { write_file(folder.file(".~lock.plan.xlsx#"), "x"); },
         0,
         {"plan.xlsx is open in another program; edits not saved there are not read",
          "where: .~lock.plan.xlsx#, the lock file of an office program, beside plan.xlsx"}},
        {"a blank open in an office program",
         nullptr,
         [](const temp_folder& folder) { write_file(folder.file("~$blank_alpha.xlsx"), "x"); },
         0,
         {"blank_alpha.xlsx is open in another program; edits not saved there are not read"}},
        {"an earlier output form open in an office program",
         nullptr,
         [](const temp_folder& folder) {
             write_file(folder.file("~$Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx"),
                        "x");
         },
         0,
         {"Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx is open in another program: a "
          "run replaces it there unseen",
          "close Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx in that program before "
          "the run"}},
        {"the client written over a caption of the blank",
         [](campaign_fixture& campaign) {
             campaign.profiles[0].write_blank = false;
             campaign.profiles[0].extra_json = "\"row_disp_client\": 1, \"col_disp_client\": 1";
         },
         [](const temp_folder& folder) {
             write_blank(folder.file("blank_alpha.xlsx"), "TV One",
                         {{"1,2,3,4,5,6,7", "News", "20:00"}}, "Client:");
         },
         0,
         {"The client name is written over \"Client:\", which the blank holds in that cell",
          "where: blank_alpha.xlsx, sheet TV One, cell A1",
          "check: check config.json: \"alpha_disp\".row_disp_client (line 9) and "
          "\"alpha_disp\".col_disp_client"}},
        {"no client name on the cover page",
         [](campaign_fixture& campaign) { campaign.client = ""; },
         nullptr,
         1,
         {"The cover page has no client name: its cell is empty",
          "where: plan.xlsx, sheet Cover, cell B1 (config.json: general.client_name_row (line "
          "3), general.client_name_col)"}},
    };
    for (const mistake& each : mistakes) {
        SCOPED_TRACE(each.name);
        temp_folder folder;
        campaign_fixture campaign = default_campaign();
        if (each.change)
            each.change(campaign);
        write_campaign(campaign, folder.path());
        if (each.after)
            each.after(folder);
        program_result check = run_tvdispo(folder.path(), {"--check"});
        EXPECT_EQ(check.exit_status, each.check_status) << check.standard_output;
        std::string listing =
            check.standard_output.substr(check.standard_output.find("Attention: "));
        for (const std::string& expected : each.expected)
            EXPECT_THAT(listing, HasSubstr(expected));

        program_result run = run_tvdispo(folder.path());
        std::string first_words = each.expected.front().substr(0, 20);
        EXPECT_THAT(run.standard_output, Not(HasSubstr(first_words)));
        EXPECT_THAT(only_log(folder.path()), Not(HasSubstr(first_words)));
    }
}

}  // namespace
}  // namespace tvdispo::testing
