// The booking report and tvdispo --check, seen from the real binary: the
// report agrees with the forms, survives an error, a check writes nothing,
// each kind of attention item is found, and a run without a report is as
// it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/hostile_workbook.h"
#include "support/run_program.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

const std::string alpha = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
const std::string beta = "Dispozicija BETA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
const std::string report_key = "\"file_report\": \"report.xlsx\"";

struct blank_row {
    std::string show;
    std::string time;
};

// A blank of the fixture's layout with the given programme rows on the
// sheet `station` (from row 3: A allowed days, B show, C start time; day d
// in column 3 + d); `header` fills row 2's day columns with what it gives
// for each day, nothing for 0.
void write_blank(const std::string& path, const std::string& station,
                 const std::vector<blank_row>& rows, int (*header)(int) = nullptr) {
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet(station);
    book.text(ws, 1, 3, "Time");
    for (int day = 1; header && day <= 29; ++day) {
        if (header(day) != 0)
            book.number(ws, 2, 3 + day, header(day));
    }
    int row = 3;
    for (const blank_row& each : rows) {
        book.text(ws, row, 1, "1,2,3,4,5,6,7");
        book.text(ws, row, 2, each.show);
        book.text(ws, row++, 3, each.time);
    }
    book.close();
}

fixture_spot spot(const std::string& station, const std::string& show, const std::string& time,
                  int day, const std::string& label = "A") {
    return {station, show, time, day, label};
}

// The rows of a report's sheet as texts, from row 2 down to the first empty
// first cell, `columns` wide.
std::vector<std::vector<std::string>> sheet_rows(const std::string& report, const std::string& name,
                                                 int columns) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, name);
    std::vector<std::vector<std::string>> rows;
    for (int row = 2; is_empty(cell_value(cell_at(ws, row, 1))) == false; ++row) {
        std::vector<std::string> texts;
        for (int column = 1; column <= columns; ++column)
            texts.push_back(cell_text(cell_value(cell_at(ws, row, column))));
        rows.push_back(texts);
    }
    return rows;
}

// Spots sheet columns (from 0): 0 station, 3 label, 11 outcome, 12 output
// file, 13 form sheet, 14 form cell.
std::vector<std::vector<std::string>> spot_rows(const std::string& report) {
    return sheet_rows(report, "Spots", 17);
}

// The value of the Summary's caption (column A) in column B.
std::string summary_value(const std::string& report, const std::string& caption, int column = 2) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, "Summary");
    for (int row = 1; row < 200; ++row) {
        if (cell_text(cell_value(cell_at(ws, row, 1))) == caption)
            return cell_text(cell_value(cell_at(ws, row, column)));
    }
    return "(no " + caption + ")";
}

// The entries listed under the Summary's caption (column A), from column B
// of the rows below it down to the first empty one.
std::vector<std::string> summary_list(const std::string& report, const std::string& caption) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, "Summary");
    int row = 1;
    while (row < 200 && cell_text(cell_value(cell_at(ws, row, 1))) != caption)
        ++row;
    std::vector<std::string> entries;
    while (++row < 200 && !is_empty(cell_value(cell_at(ws, row, 2))))
        entries.push_back(cell_text(cell_value(cell_at(ws, row, 2))));
    return entries;
}

// The first column of the Calendar's rows under the title of `station`'s
// block, past its day header, down to the block's end, joined by " | ".
std::string calendar_block(const std::string& report, const std::string& station) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, "Calendar");
    int row = 1;
    while (row < 500 && !cell_text(cell_value(cell_at(ws, row, 1))).starts_with(station + " ("))
        ++row;
    std::string shows;
    for (row += 3; row < 500 && !is_empty(cell_value(cell_at(ws, row, 1))); ++row)
        shows += (shows.empty() ? "" : " | ") + cell_text(cell_value(cell_at(ws, row, 1)));
    return shows;
}

std::string attention_text(const std::string& report) {
    std::string text;
    for (const std::vector<std::string>& row : sheet_rows(report, "Attention", 3))
        text += row[0] + " | " + row[1] + " | " + row[2] + "\n";
    return text;
}

// Row and column of an A1 reference.
std::pair<int, int> position_of(const std::string& reference) {
    int column = 0;
    std::size_t index = 0;
    for (; index < reference.size() && std::isalpha(static_cast<unsigned char>(reference[index]));
         ++index)
        column = column * 26 + (reference[index] - 'A' + 1);
    return {std::stoi(reference.substr(index)), column};
}

// Every cell whose text differs between a form and its blank, as (sheet,
// row, column) -> the form's text.
using cell_changes = std::map<std::tuple<std::string, int, int>, std::string>;

cell_changes changed_cells(const std::string& blank_path, const std::string& form_path) {
    workbook blank = open_workbook_cached(blank_path);
    workbook form = open_workbook_cached(form_path);
    cell_changes changes;
    for (const std::string& name : sheet_names(form)) {
        sheet ws = sheet_by_name(form, name);
        sheet original = sheet_by_name(blank, name);
        for (const cell& at : stored_cells(ws, {1, 200, 1, 60})) {
            std::string text = cell_text(cell_value(at));
            if (text != cell_text(cell_value(cell_at(original, at.row(), at.column()))))
                changes[{name, static_cast<int>(at.row()), static_cast<int>(at.column())}] = text;
        }
    }
    return changes;
}

// Two profiles; TV One's "Late" spot at 20:30 finds no row of its show and
// is moved by the relaxed pass into Film at 21:00.
campaign_fixture two_profiles(const fs::path& folder) {
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.plan_sheets = {
        {"Plan",
         {spot("TV One", "News", "20:00-20:30", 5), spot("TV One", "Late", "20:30-21:00", 5, "B"),
          spot("TV One", "News", "20:00-20:30", 6, "C"),
          spot("TV Two", "Sport", "18:00-18:30", 7)}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, "blank_beta.xlsx")};
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder);
    write_blank((folder / "blank_alpha.xlsx").string(), "TV One",
                {{"News", "20:00"}, {"Film", "21:00"}});
    return campaign;
}

TEST(BookingReportRun, SpotsSheetAgreesWithTheFormsRowForRow) {
    temp_folder folder;
    two_profiles(folder.path());
    program_result result = run_tvdispo(folder.path());
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_TRUE(result.standard_output.ends_with("Booking report: report.xlsx\n"));
    EXPECT_THAT(only_log(folder.path()), Not(HasSubstr("Booking report")));

    std::string report = folder.file("report.xlsx");
    std::map<std::string, cell_changes> reported;
    std::vector<std::string> outcomes;
    for (const std::vector<std::string>& row : spot_rows(report)) {
        outcomes.push_back(row[3] + " " + row[11]);
        ASSERT_NE(row[14], "None") << row[3] << " has no form cell";
        auto [form_row, form_column] = position_of(row[14]);
        reported[row[12]][{row[13], form_row, form_column}] = row[3];
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"A exact", "C exact", "B moved", "A exact"}));
    EXPECT_EQ(changed_cells(folder.file("blank_alpha.xlsx"), folder.file(alpha)), reported[alpha]);
    EXPECT_EQ(changed_cells(folder.file("blank_beta.xlsx"), folder.file(beta)), reported[beta]);
    EXPECT_THAT(attention_text(report),
                HasSubstr("planned in late at 20:30 was booked in film at 21:00"));
    EXPECT_EQ(summary_value(report, "Outcome"), "complete: 4 of 4 planned spots booked");
}

TEST(BookingReportRun, ErrorInTheSecondProfileLeavesAReportOfWhatWasDone) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.plan_sheets = {
        {"Plan",
         {spot("TV One", "News", "20:00-20:30", 5), spot("TV Two", "Sport", "18:00-18:30", 5),
          spot("TV Two", "Night", "23:00-23:30", 6), spot("TV Two", "Sport", "18:00-18:30", 7)}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, "blank_beta.xlsx")};
    campaign.profiles[1].write_blank = false;
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_beta.xlsx"), "TV Two", {{"Sport", "18:00"}});

    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error, HasSubstr("There is no appropriate cell to write spot A"));
    EXPECT_THAT(result.standard_output, HasSubstr("Booking report: report.xlsx\n"));
    std::string report = folder.file("report.xlsx");
    EXPECT_EQ(summary_value(report, "Outcome"),
              "stopped by an error: 1 of 4 planned spots booked; 3 not booked");
    EXPECT_THAT(summary_value(report, "Message"), HasSubstr("There is no appropriate cell"));
    // tv two's first spot found a cell in the form that the stop left
    // unfilled: it is lost, with no form cell, and the Calendar does not draw it.
    std::vector<std::string> outcomes;
    for (const std::vector<std::string>& row : spot_rows(report)) {
        outcomes.push_back(row[0] + " " + row[11]);
        if (row[0] == "tv two") {
            EXPECT_EQ(row[14], "None") << row[11] << " has a form cell";
        }
    }
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"tv one exact", "tv two lost: the run stopped in this form",
                                        "tv two not reached", "tv two no cell"}));
    EXPECT_EQ(calendar_block(report, "tv two"), "no spot booked")
        << "the Calendar draws only what a form holds";
    // The stopped profile's output holds the blank's copy, and the report says so.
    EXPECT_THAT(
        summary_list(report, "Files written"),
        ::testing::ElementsAre(alpha, beta + " (unfilled copy of the blank: the run stopped)"));
    EXPECT_EQ(changed_cells(folder.file("blank_beta.xlsx"), folder.file(beta)), cell_changes{});
}

// The names and contents of every file in `folder`.
std::map<std::string, std::string> folder_contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : files_in(folder))
        contents[name] = read_file((folder / name).string());
    return contents;
}

TEST(BookingReportRun, CheckWritesNothingAndReportsEverySpotWithoutACell) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.plan_sheets = {
        {"Plan",
         {spot("TV One", "News", "20:00-20:30", 5), spot("TV One", "Night", "23:00-23:30", 6),
          spot("TV One", "Night", "23:00-23:30", 7, "B"),
          spot("TV One", "Night", "23:00-23:30", 8, "C")}}};
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One", {{"News", "20:00"}});
    std::map<std::string, std::string> before = folder_contents(folder.path());

    program_result result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(folder_contents(folder.path()), before) << "byte for byte as it was";
    const std::string& out = result.standard_output;
    for (const char* label :
         {"spot A for date 2024-02-06", "spot B for date 2024-02-07", "spot C for date 2024-02-08"})
        EXPECT_THAT(out, HasSubstr(std::string("There is no appropriate cell to write ") + label));
    EXPECT_THAT(out, HasSubstr("Problems: 3\n"));
    EXPECT_THAT(out, HasSubstr("\ntv one   4      1      0        0      0           3\n"));
    EXPECT_THAT(out, HasSubstr("Check: a run would stop with an error; the check went on and "
                               "found a cell for 1 of the 4 planned spots.\n"));
    EXPECT_THAT(out, HasSubstr("Filling disposition for tv tv one.\n"));
    EXPECT_THAT(out, Not(HasSubstr("Booking report")));

    // With file_report the report is the one file it writes, marked as a check.
    write_file(folder.file("config.json"), campaign_config_json([&] {
                   campaign_fixture with_report = campaign;
                   with_report.general_extra_json = report_key;
                   return with_report;
               }()));
    std::set<std::string> names_before;
    for (const std::string& name : files_in(folder.path()))
        names_before.insert(name);
    result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 1);
    std::set<std::string> names_after;
    for (const std::string& name : files_in(folder.path()))
        names_after.insert(name);
    names_before.insert("report.xlsx");
    EXPECT_EQ(names_after, names_before);
    EXPECT_THAT(summary_value(folder.file("report.xlsx"), "Mode"), HasSubstr("check"));
}

TEST(BookingReportRun, CheckOfASoundCampaignExitsZero) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    std::map<std::string, std::string> before = folder_contents(folder.path());
    program_result result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_output << result.standard_error;
    EXPECT_THAT(result.standard_output,
                ::testing::EndsWith("Check: a run would complete: 1 of 1 planned spot booked.\n"));
    EXPECT_THAT(result.standard_output, HasSubstr("Attention: 0\n"));
    EXPECT_EQ(folder_contents(folder.path()), before);
}

int shifted_header(int day) {
    return day + 1;  // col_disp_area_start one too high would match these
}

// Every kind of attention item from one campaign with one mistake of each.
TEST(BookingReportRun, EachKindOfAttentionItem) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.start = {2024, 2, 20};
    campaign.end = {2024, 2, 10};
    campaign.general_extra_json = report_key + ", \"col_mx\": 30";
    campaign.plan_sheets = {};  // the plan sheet is written below, with its mistakes
    campaign.profiles[0].write_blank = false;
    campaign.profiles[0].extra_json =
        "\"style_ids_to_aviod\": [3], \"take_first_sheet\": \"yes\", \"color_to_avoid\": "
        "\"C0C0C0\"";
    campaign.edit_cover = [](xlsx_builder& book, lxw_worksheet*) {
        lxw_worksheet* plan = book.add_sheet("Plan");
        for (int day = 1; day <= 29; ++day)
            book.date(plan, 2, 4 + day, 2024, 2, day);
        book.date(plan, 2, 4 + 1, 2024, 1, 1);  // a January date in the 1st's column
        book.text(plan, 3, 1, "TV One");
        book.text(plan, 3, 2, "News");
        book.text(plan, 3, 3, "20:00-20:30");
        book.text(plan, 3, 4 + 5, "A");
        book.text(plan, 3, 4 + 6, "a");  // another case: not read
        book.text(plan, 3, 4 + 1, "A");  // under the January date
        book.text(plan, 3, 36, "A");     // column col_max: not read
        book.text(plan, 4, 1, "TV One");
        book.text(plan, 4, 2, "Late");
        book.text(plan, 4, 3, "20:30-21:00");
        book.text(plan, 4, 4 + 7, "B");  // moved to Film 21:00
    };
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One", {{"News", "20:00"}, {"Film", "21:00"}},
                shifted_header);

    program_result result = run_tvdispo(folder.path());
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    std::string items = attention_text(folder.file("report.xlsx"));
    std::vector<std::string> expected = {
        "config.json: general.col_mx (line 7) | did you mean col_max?",
        "config.json: \"alpha_disp\".style_ids_to_aviod (line 9) | did you mean "
        "style_ids_to_avoid?",
        "take_first_sheet is the text \"yes\", which leaves it off",
        "color_to_avoid is the text \"C0C0C0\"",
        "The text \"a\" is nearly the label \"A\"",
        "1 label stands right of the scan area",
        "plan.xlsx, sheet Plan, cell AJ3",
        "starts on 2024-02-20, after its end on 2024-02-10",
        "1 spot stands under the date 2024-01-01 00:00:00, outside the campaign month 2.2024",
        "names day 2 where the run writes day 1",
        "1 spot of tv one planned in late at 20:30 was booked in film at 21:00 by the relaxed "
        "pass, on 7 February 2024",
        "why: the form has no row of late.",
        "plan.xlsx, sheet Plan, cell E3",
        "| blank_alpha.xlsx, sheet TV One, cell D2 |",
    };
    for (const std::string& each : expected)
        EXPECT_THAT(items, HasSubstr(each));
    EXPECT_THAT(only_log(folder.path()), Not(HasSubstr("did you mean")));
}

TEST(BookingReportRun, ARefusedRunStillWritesItsReport) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.end = {2024, 3, 2};  // another month
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_output,
                HasSubstr("Error: Start and end date of campaign must belong to the same month.\n"
                          "Booking report: report.xlsx\n"));
    std::string report = folder.file("report.xlsx");
    EXPECT_EQ(summary_value(report, "Outcome"),
              "refused: 0 of 1 planned spot booked; 1 not booked");
    EXPECT_THAT(summary_value(report, "Message"), HasSubstr("same month"));
    EXPECT_EQ(spot_rows(report).at(0)[11], "not reached");
    EXPECT_FALSE(fs::exists(folder.file(alpha)));
}

// A campaign whose second plan sheet stops the walk: its only spot's time
// ("late") is no time.
campaign_fixture stopped_in_the_plan() {
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.plan_sheets.push_back({"Plan2", {spot("TV Two", "News", "late", 6)}});
    campaign.sheet_plan_mappings.push_back({"plan2", "plan_profile"});
    return campaign;
}

// Writes `campaign`, whose second plan sheet is named "Plaz", with that
// sheet renamed "Plan" in the workbook: two sheets of one name, which only
// office programs refuse to make.
void write_two_sheets_named_plan(const campaign_fixture& campaign, const temp_folder& folder) {
    write_campaign(campaign, folder.path());
    std::string plan = folder.file("plan.xlsx");
    std::string book = workbook_part(plan, "xl/workbook.xml");
    std::size_t renamed = book.find("name=\"Plaz\"");
    ASSERT_NE(renamed, std::string::npos);
    workbook_rebuild(plan, {{"xl/workbook.xml", book.replace(renamed, 11, "name=\"Plan\"")}});
}

// A run that stops while it reads the plan never looks up a profile: the
// stations read so far say so, rather than that tv_disp_mappings lacks them.
TEST(BookingReportRun, AStationWhoseProfileWasNeverLookedUpSaysSo) {
    temp_folder folder;
    campaign_fixture campaign = stopped_in_the_plan();
    write_campaign(campaign, folder.path());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--check"}}) {
        program_result result = run_tvdispo(folder.path(), arguments);
        EXPECT_EQ(result.exit_status, 1) << result.standard_error;
        std::string report = folder.file("report.xlsx");
        EXPECT_EQ(summary_value(report, "tv one", 3), "not looked up: the run stopped first");
        EXPECT_THAT(summary_value(report, "Outcome"), StartsWith("stopped by an error: 0 of 1"));
        if (!arguments.empty()) {
            EXPECT_THAT(result.standard_output,
                        HasSubstr("\ntv one (not looked up: the run stopped first)  1 "));
        }
    }
}

// The Summary's verdict is seen whole on its coloured band: it wraps within
// its column, and its row is as tall as the lines it takes.
TEST(BookingReportRun, TheVerdictWrapsOnItsBand) {
    temp_folder folder;
    campaign_fixture campaign = stopped_in_the_plan();
    write_campaign(campaign, folder.path());
    ASSERT_EQ(run_tvdispo(folder.path()).exit_status, 1);
    std::string report = folder.file("report.xlsx");
    const std::string verdict = summary_value(report, "Outcome");
    ASSERT_GT(verdict.size(), 60u) << verdict;
    std::string summary = workbook_part(report, "xl/worksheets/sheet1.xml");
    std::size_t text = summary.find("<t>" + verdict + "</t>");
    ASSERT_NE(text, std::string::npos);
    std::size_t cell = summary.rfind("<c r=\"B", text);
    std::string row = summary.substr(cell + 7, summary.find('"', cell + 7) - cell - 7);
    std::size_t row_tag = summary.rfind("<row ", cell);
    EXPECT_EQ(summary.substr(row_tag, summary.find('>', row_tag) - row_tag),
              "<row r=\"" + row + "\" ht=\"30\" customHeight=\"1\"")
        << "two lines";
    std::size_t style_at = summary.find(" s=\"", cell) + 4;
    int style = std::stoi(summary.substr(style_at, summary.find('"', style_at) - style_at));
    std::string styles = workbook_part(report, "xl/styles.xml");
    std::size_t xf = styles.find("<cellXfs");
    for (int each = 0; each <= style; ++each)
        xf = styles.find("<xf ", xf + 1);
    EXPECT_NE(styles.substr(xf, styles.find("</xf>", xf) - xf).find("wrapText=\"1\""),
              std::string::npos);
}

// A run that stops before its first log line makes no log file, and the
// report does not name one.
TEST(BookingReportRun, AReportNamesNoLogThatWasNeverWritten) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    write_campaign(campaign, folder.path());
    fs::remove(folder.file("plan.xlsx"));
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error, HasSubstr("plan.xlsx"));
    EXPECT_TRUE(log_files_in(folder.path()).empty());
    EXPECT_EQ(summary_value(folder.file("report.xlsx"), "Run log"), "none (nothing was logged)");
}

TEST(BookingReportRun, BadReportNamesAreRefusedBeforeAnythingIsWritten) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"sub/report.xlsx\"", "cannot be a file in the working folder"},
        {"\"plan.xlsx\"", "the name of the plan"},
        {"\"config.json\"", "the name of the configuration"},
        {"\".tvdispo.lock\"", "the lock file"},
        {"\"Log_2024_02_01_10_00_00.TXT\"", "the run's log files"},
        {"\"blank_alpha.xlsx\"", "blank disposition"},
        {"\"" + alpha + "\"", "an output file"},
        {"5", "must be a file name"},
    };
    for (const auto& [value, expected] : cases) {
        temp_folder folder;
        campaign_fixture campaign = default_campaign();
        campaign.general_extra_json = "\"file_report\": " + value;
        write_campaign(campaign, folder.path());
        std::map<std::string, std::string> before = folder_contents(folder.path());
        program_result result = run_tvdispo(folder.path());
        EXPECT_EQ(result.exit_status, 1) << value;
        EXPECT_THAT(result.standard_error, HasSubstr("general.file_report")) << value;
        EXPECT_THAT(result.standard_error, HasSubstr(expected)) << value;
        std::map<std::string, std::string> after = folder_contents(folder.path());
        for (const auto& [name, content] : after) {
            EXPECT_TRUE(before.contains(name)) << value << ": " << name;
            EXPECT_EQ(before.contains(name) ? before[name] : content, content) << name;
        }
    }
}

TEST(BookingReportRun, AReportThatCannotBeWrittenEndsTheRunAfterTheForms) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    write_campaign(campaign, folder.path());
    fs::create_directory(folder.file("report.xlsx"));
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error, HasSubstr("Cannot write the output file \"report.xlsx\""));
    EXPECT_EQ(workbook_cell_text(folder.file(alpha), "TV One", 3, 3 + 5), "A");
    EXPECT_THAT(result.standard_output, Not(HasSubstr("Booking report:")));
    for (const std::string& name : files_in(folder.path()))
        EXPECT_FALSE(name.starts_with(".")) << "temporary file left: " << name;
}

// libxlsxwriter's own lines, which name its private file, stay off the
// terminal; the message names the report and the system's reason. A check
// writes nothing else, so the size limit meets the report alone.
TEST(BookingReportRun, AReportOverAFileSizeLimitIsToldWithTheReason) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    write_campaign(campaign, folder.path());
    program_result result = run_program(
        "/usr/bin/prlimit", {"--fsize=2000", "--", TVDISPO_BINARY, "--check"}, folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error,
              "Cannot write the booking report \"report.xlsx\": File too large\n");
    EXPECT_FALSE(fs::exists(folder.file("report.xlsx")));
}

// A workbook may hold two sheets of one name (only office programs refuse
// to make them): the plan walk reads both, and the report keeps their spots
// apart, though both stand in the same cell of a sheet called Plan.
TEST(BookingReportRun, TwoPlanSheetsOfOneNameStayApart) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.plan_sheets = {{"Plan", {spot("TV One", "News", "20:00-20:30", 5, "A")}},
                            {"Plaz", {spot("TV Two", "Sport", "18:00-18:30", 5, "B")}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, "blank_beta.xlsx")};
    ASSERT_NO_FATAL_FAILURE(write_two_sheets_named_plan(campaign, folder));

    program_result result = run_tvdispo(folder.path());
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    std::string report = folder.file("report.xlsx");
    std::vector<std::string> spots;
    for (const std::vector<std::string>& row : spot_rows(report))
        spots.push_back(row[0] + " " + row[1] + "!" + row[2] + " " + row[3] + " " + row[11] + " " +
                        row[13] + "!" + row[14]);
    EXPECT_EQ(spots, (std::vector<std::string>{"tv one Plan!I3 A exact TV One!H3",
                                               "tv two Plan!I3 B exact TV Two!H3"}));
    EXPECT_EQ(summary_value(report, "Outcome"), "complete: 2 of 2 planned spots booked");
    EXPECT_EQ(calendar_block(report, "tv one"), "news");
    EXPECT_EQ(calendar_block(report, "tv two"), "sport");
    EXPECT_EQ(workbook_cell_text(folder.file(alpha), "TV One", 3, 8), "A");
    EXPECT_EQ(workbook_cell_text(folder.file(beta), "TV Two", 3, 8), "B");
}

// A plan sheet that stops the walk leaves the spots of the sheets read
// before it in the report, as waiting for a turn that never came.
TEST(BookingReportRun, AWalkStoppedInTheSecondPlanSheetReportsTheFirstSheetsSpots) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = report_key;
    campaign.plan_sheets = {{"Plan", {spot("TV One", "News", "20:00-20:30", 5, "A")}},
                            {"Plaz", {spot("TV Two", "Sport", "about six", 5, "B")}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, "blank_beta.xlsx")};
    // Both sheets are read with the plan mapping of "Plan".
    ASSERT_NO_FATAL_FAILURE(write_two_sheets_named_plan(campaign, folder));

    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error, HasSubstr("There is a problem with time intervals"));
    std::string report = folder.file("report.xlsx");
    std::vector<std::string> spots;
    for (const std::vector<std::string>& row : spot_rows(report))
        spots.push_back(row[0] + " " + row[1] + "!" + row[2] + " " + row[11]);
    EXPECT_EQ(spots, (std::vector<std::string>{"tv one Plan!I3 not reached"}));
}

// The demo as it ran before the report existed: the same console output,
// log lines and form cells, kept in tests/e2e/expected.
TEST(BookingReportRun, RunWithoutReportIsAsBefore) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder;
    fs::path demo = fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo";
    for (const auto& entry : fs::directory_iterator(demo))
        fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    std::string config = read_file(folder.file("config.json"));
    std::size_t key = config.find(",\n    \"file_report\"");
    ASSERT_NE(key, std::string::npos);
    config.erase(key, config.find('\n', key + 2) - key);
    // The beta form made as it was then, in the modern format.
    std::size_t legacy = config.find("\n    \"save_as_legacy\": true,");
    ASSERT_NE(legacy, std::string::npos);
    config.erase(legacy, config.find('\n', legacy + 1) - legacy);
    write_file(folder.file("config.json"), config);

    program_result result = run_tvdispo(folder.path());
    fs::path expected = fs::path(TVDISPO_SOURCE_FOLDER) / "tests/e2e/expected";
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, read_file((expected / "demo_stdout.txt").string()));
    EXPECT_EQ(only_log(folder.path()), without_progress_lines(result.standard_output));
    std::string forms;
    for (const std::string& name : files_in(folder.path())) {
        if (name.starts_with("Dispozicija"))
            forms += run_program(TVDISPO_CELLS_BINARY, {folder.file(name)}, folder.path())
                         .standard_output;
    }
    EXPECT_EQ(forms, read_file((expected / "demo_forms.txt").string()));
    EXPECT_FALSE(fs::exists(folder.file("Booking report.xlsx")));
}

}  // namespace
}  // namespace tvdispo::testing
