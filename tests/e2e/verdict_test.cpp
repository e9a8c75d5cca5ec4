// The verdict of tvdispo --check and of the report's Summary, from the real
// binary: each ordinary mistake that loses planned spots is counted under its
// cause with what to fix, and the exit status tells a check that would
// complete with every spot booked (0) from one that would lose some (3) or
// stop (1).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace tvdispo::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Two stations of two profiles on one plan sheet: TV One on the 1st, 5th and
// 6th (columns E, I, J of row 3), TV Two on the 10th (column N of row 4).
campaign_fixture two_station_campaign() {
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    campaign.plan_sheets = {{"Plan",
                             {{"TV One", "News", "20:00-20:30", 1, "A"},
                              {"TV One", "News", "20:00-20:30", 5, "A"},
                              {"TV One", "News", "20:00-20:30", 6, "B"},
                              {"TV Two", "Sport", "18:00-18:30", 10, "A"}}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, "blank_beta.xlsx")};
    return campaign;
}

// The Summary's value beside the caption `caption`.
std::string summary_value(const std::string& report, const std::string& caption) {
    workbook book = open_workbook_cached(report);
    sheet ws = sheet_by_name(book, "Summary");
    for (int row = 1; row < 100; ++row) {
        if (cell_text(cell_value(cell_at(ws, row, 1))) == caption)
            return cell_text(cell_value(cell_at(ws, row, 2)));
    }
    return "(no " + caption + ")";
}

struct loss_case {
    std::string mistake;
    std::function<void(campaign_fixture&)> make;        // the mistake in the campaign
    std::function<std::string(std::string)> configure;  // or in config.json's text
    int exit_status;
    std::string verdict;  // the check's last line after "Check: a run would "
    std::string cause;    // in the listing under "Not booked"
    std::string fix;
};

// config.json as it is, for the cases that change only the plan.
std::string same(std::string text) {
    return text;
}

// `text` with `from` (which must be there) replaced by `to`.
std::function<std::string(std::string)> replacing(const std::string& from, const std::string& to) {
    return [from, to](std::string text) {
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
}

// The campaign as it is, for the cases that change only config.json.
void unchanged(campaign_fixture&) {}

TEST(Verdict, EachCauseOfLossIsCountedWithWhatToFix) {
    const std::vector<loss_case> cases = {
        {"none", unchanged, same, 0, "complete: 4 of 4 planned spots booked.", "Not booked: 0", ""},
        // TV Two's one spot, under 10 March, is booked on the 10th all the
        // same: no planned spot of February, so no loss (an attention item
        // names it).
        {"next month's date above a station's only spot",
         [](campaign_fixture& c) {
             c.typed_dates = {{10, {2024, 3, 10}}};
         },
         same, 0, "complete: 3 of 3 planned spots booked; 1 spot of the next month apart.",
         "Not booked: 0", ""},
        {"plan sheet renamed", [](campaign_fixture& c) { c.plan_sheets[0].name = "Plann"; }, same,
         3, "complete: 0 of 4 planned spots booked; 4 not booked.",
         "4 labels under a date on plan sheet Plann (cell E3 and more), which "
         "sheet_plan_mappings does not name: not read",
         "fix: its key \"plan\" is near: if it is meant, write it \"plann\""},
        {"station key in another case", unchanged,
         replacing("\"tv two\": \"beta_disp\"", "\"TV Two\": \"beta_disp\""), 3,
         "complete: 3 of 4 planned spots booked; 1 not booked.",
         "1 spot of station tv two, which tv_disp_mappings does not name",
         "fix: its key \"TV Two\" differs in letter case or blanks alone: write \"tv two\""},
        {"station missing from tv_disp_mappings", unchanged,
         replacing("\"tv two\": \"beta_disp\"", "\"tv three\": \"beta_disp\""), 3,
         "complete: 3 of 4 planned spots booked; 1 not booked.",
         "1 spot of station tv two, which tv_disp_mappings does not name",
         "add \"tv two\" to tv_disp_mappings with its disposition profile"},
        {"col_min one too large", unchanged, replacing("\"col_min\": 5", "\"col_min\": 6"), 3,
         "complete: 3 of 4 planned spots booked; 1 not booked.",
         "1 label under a date left of the scan area (plan sheet Plan, cell E3): not read",
         "fix: lower general.col_min"},
        {"col_max too small", unchanged, replacing("\"col_max\": 36", "\"col_max\": 14"), 3,
         "complete: 3 of 4 planned spots booked; 1 not booked.",
         "1 label under a date right of the scan area (plan sheet Plan, cell N4): not read",
         "fix: raise general.col_max"},
        {"row_max too small", unchanged, replacing("\"row_max\": 100", "\"row_max\": 4"), 3,
         "complete: 3 of 4 planned spots booked; 1 not booked.",
         "1 label under a date below the scan area (plan sheet Plan, cell N4): not read",
         "fix: raise general.row_max"},
        {"date header of an earlier month",
         [](campaign_fixture& c) {
             c.typed_dates = {{6, {2024, 1, 20}}};
         },
         same, 3, "complete: 2 of 4 planned spots booked; 2 not booked.",
         "2 spots of the campaign month skipped as next month's, after a date of an earlier "
         "month: the date 2024-01-20 00:00:00 in plan sheet Plan, cell J2",
         "fix: correct that date"},
        {"station on two plan sheets",
         [](campaign_fixture& c) {
             c.plan_sheets.push_back({"Plan2", {{"TV One", "News", "20:00-20:30", 20, "A"}}});
             c.sheet_plan_mappings.push_back({"plan2", "plan_profile"});
         },
         same, 3, "complete: 2 of 5 planned spots booked; 3 not booked.",
         "3 spots of stations read again from a later plan sheet, whose spots replace them",
         "fix: keep each station on one plan sheet"},
        {"programme rows start below the form's only row", unchanged,
         replacing("\"blank_beta.xlsx\", \"row_disp_area_start\": 3",
                   "\"blank_beta.xlsx\", \"row_disp_area_start\": 4"),
         1, "stop with an error; the check went on and found a cell for 3 of the 4 planned spots.",
         "1 spot for which the form has no free cell", "fix: add programme rows to the blank"},
        {"blank missing", [](campaign_fixture& c) { c.profiles[1].write_blank = false; }, same, 1,
         "stop with an error; the check went on and found a cell for 3 of the 4 planned spots.",
         "1 spot not reached: a run would stop before their turn",
         "fix: fix what the message says"},
    };
    for (const loss_case& each : cases) {
        SCOPED_TRACE(each.mistake);
        temp_folder folder;
        campaign_fixture campaign = two_station_campaign();
        each.make(campaign);
        write_campaign(campaign, folder.path());
        write_file(folder.file("config.json"), each.configure(campaign_config_json(campaign)));

        program_result result = run_tvdispo(folder.path(), {"--check"});
        EXPECT_EQ(result.exit_status, each.exit_status) << result.standard_error;
        const std::string& out = result.standard_output;
        EXPECT_THAT(out, EndsWith("Check: a run would " + each.verdict +
                                  "\nBooking report: report.xlsx\n"));
        std::string losses = out.substr(out.find("Not booked: "));
        EXPECT_THAT(losses, HasSubstr(each.cause));
        EXPECT_THAT(losses, HasSubstr(each.fix));
        // The causes' counts add up to the spots the verdict calls not booked.
        if (std::size_t at = each.verdict.find(" not booked"); at != std::string::npos) {
            std::size_t from = each.verdict.rfind(' ', at - 1) + 1;
            EXPECT_THAT(losses, ::testing::StartsWith(
                                    "Not booked: " + each.verdict.substr(from, at - from) + "\n"));
        }
        if (each.exit_status != 1) {
            std::string verdict = each.verdict.substr(0, each.verdict.size() - 1);
            EXPECT_EQ(summary_value(folder.file("report.xlsx"), "Outcome"), verdict);
            EXPECT_THAT(zip_content(folder.file("report.xlsx"), "docProps/core.xml"),
                        HasSubstr("<dc:title>Booking check: " + verdict + "</dc:title>"));
        }
    }
}

// A date header of January above a February day: the run places its spot on
// that day of February, then skips the month's spots of earlier days with
// the next-month warning, as it always has. The report does not repeat the
// warning's guess: those spots are losses, named with the header to correct,
// and only a spot dated after the month is the next month's.
TEST(Verdict, ASpotOfTheMonthSkippedAfterAnEarlierMonthsDateIsALoss) {
    temp_folder folder;
    campaign_fixture campaign = two_station_campaign();
    campaign.plan_sheets[0].spots.push_back({"TV Two", "Sport", "18:00-18:30", 29, "A"});
    campaign.typed_dates = {{6, {2024, 1, 20}}, {29, {2024, 3, 2}}};
    write_campaign(campaign, folder.path());

    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    for (const char* date : {"2024-02-01", "2024-02-05", "2024-03-02"}) {
        EXPECT_THAT(only_log(folder.path()), HasSubstr(std::string("Spot for date ") + date +
                                                       " 00:00:00 was not found in the sheet"));
    }
    std::string report = folder.file("report.xlsx");
    std::vector<std::string> outcomes;
    for (int row = 2; row <= 6; ++row) {
        outcomes.push_back(workbook_cell_text(report, "Spots", row, 5).substr(0, 10) + " " +
                           workbook_cell_text(report, "Spots", row, 12));
    }
    const std::string skipped =
        "skipped: campaign-month date after an earlier-month date (after the date 2024-01-20 "
        "00:00:00 in plan sheet Plan, cell J2)";
    EXPECT_EQ(outcomes, (std::vector<std::string>{"2024-02-01 " + skipped, "2024-02-05 " + skipped,
                                                  "2024-01-20 exact", "2024-02-10 exact",
                                                  "2024-03-02 next month"}));
    EXPECT_EQ(summary_value(report, "Outcome"),
              "complete: 2 of 4 planned spots booked; 2 not booked; 1 spot of the next month "
              "apart");
}

// Whether this process can make a file in `folder` (and removes it).
bool can_make_a_file_in(const std::filesystem::path& folder) {
    std::filesystem::path probe = folder / "probe.txt";
    bool made = static_cast<bool>(std::ofstream(probe));
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return made;
}

// A run in a working folder that takes no new file stops at its first log
// line, so a check there says so and exits 1, whatever else it finds.
TEST(Verdict, ACheckInAFolderThatTakesNoNewFileWouldStop) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    namespace fs = std::filesystem;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes through permissions; an immutable folder stops it too.
    bool immutable =
        can_make_a_file_in(folder.path()) &&
        std::system(("chattr +i '" + folder.path().string() + "' 2>/dev/null").c_str()) == 0;
    bool writable = can_make_a_file_in(folder.path());
    program_result result;
    if (!writable)
        result = run_tvdispo(folder.path(), {"--check"});
    if (immutable) {
        EXPECT_EQ(std::system(("chattr -i '" + folder.path().string() + "'").c_str()), 0);
    }
    fs::permissions(folder.path(), fs::perms::owner_all);
    if (writable) {
        GTEST_SKIP() << "this user can make files in a read-only folder";
    }
    EXPECT_EQ(result.exit_status, 1) << result.standard_error;
    EXPECT_THAT(result.standard_output,
                HasSubstr("Problems: 1\n  No file can be made in the working folder ("));
    EXPECT_THAT(result.standard_output,
                EndsWith("Check: a run would stop with an error; the check went on and found a "
                         "cell for 1 of the 1 planned spot.\n"));
}

// A plan that cannot be opened stops the check before any spot is read: the
// verdict says that no planned spot was found rather than "0 of the 0".
TEST(Verdict, AStopBeforeAnySpotIsFoundSaysSo) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    write_campaign(campaign, folder.path());
    std::filesystem::remove(folder.file(campaign.plan_file));
    program_result result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 1) << result.standard_error;
    EXPECT_THAT(result.standard_output, HasSubstr("Cannot open the workbook \"plan.xlsx\""));
    EXPECT_THAT(result.standard_output,
                EndsWith("Check: a run would stop with an error; the check went on and found no "
                         "planned spot.\n"));
}

}  // namespace
}  // namespace tvdispo::testing
