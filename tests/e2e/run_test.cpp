// Complete runs of the real binary: warnings, summary, grouping, output files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/hostile_workbook.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string rule = "-----------------------------------\n";

// The summary of the default cover page (February 2024) with `spot_lines`.
std::string summary(const std::string& spot_lines, const std::string& month = "2",
                    const std::string& starts = "2024-02-01",
                    const std::string& ends = "2024-02-29", const std::string& year = "2024") {
    return rule + "Client\tAcme\nBrand\tCola\nCamp.\tSpring\nStarts\t" + starts + "\nEnds\t" +
           ends + "\nYear\t" + year + "\nMonth\t" + month + "\n" + rule + "Spot info:\n" +
           spot_lines + rule;
}

std::string label_at(const std::string& path, const campaign_fixture& campaign,
                     const fixture_spot& spot) {
    fixture_cell where = spot_cell(campaign, spot);
    return workbook_cell_text(path, where.sheet, where.row, where.column);
}

const std::string alpha_february = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";

// Whether `name` is log_YYYY_MM_DD_HH_MM_SS.txt, with digits where the
// pattern has letters. Compared by hand: GoogleTest's own regular
// expressions are a reduced kind on Windows, and GCC 12 warns wrongly inside
// std::regex under the sanitizers.
bool has_log_name_shape(const std::string& name) {
    const std::string shape = "log_0000_00_00_00_00_00.txt";
    if (name.size() != shape.size())
        return false;
    for (std::size_t at = 0; at < shape.size(); ++at) {
        bool fits = shape[at] == '0' ? name[at] >= '0' && name[at] <= '9' : name[at] == shape[at];
        if (!fits)
            return false;
    }
    return true;
}

TEST(Run, FillsOneWorkbookPerProfileWithWarningsAndSummary) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.cover_sheet = "COVER";
    campaign.cover_page_sheet = "Cover";
    campaign.spots_info = {{"Spot one", "20"}, {"Spot two", ""}};
    fixture_spot one_a{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two_b{"TV Two", "Film", "21:00-22:00", 6, "B"};
    fixture_spot three_a{"TV Three", "News", "20:00 - 20:30", 7, "A"};
    fixture_spot four_a{"TV Four", "News", "20:00-20:30", 8, "A"};
    fixture_spot one_b{"TV One", "News", "20:00-20:30", 9, "B"};
    campaign.plan_sheets = {{"Plan", {one_a, two_b, three_a, four_a, one_b}}};
    campaign.other_sheets = {"Notes"};
    // A mapping of the cover page does not make it a plan sheet.
    campaign.sheet_plan_mappings = {{"cover", "plan_profile"}, {"plan", "plan_profile"}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One", "TV Two"}, "blank_alpha.xlsx"),
                         make_profile("disp_beta", {"TV Three"}, "blank_beta.xlsx")};
    write_campaign(campaign, folder.path());
    std::string blank_before = read_file(folder.file("blank_alpha.xlsx"));
    std::string plan_before = read_file(folder.file("plan.xlsx"));

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.standard_output, "Warning: There is no plan configuration for sheet Notes\n" +
                                          summary("A\tSpot one\t20\nB\tSpot two\tNone\n") +
                                          "Warning: TV tv four is not supported.\n"
                                          "Filling disposition for tv tv one.\n"
                                          "Filling disposition for tv tv two.\n"
                                          "Filling disposition for tv tv three.\n");
    EXPECT_EQ(only_log(folder.path()), without_progress_lines(result.standard_output));
    std::string beta = "Dispozicija  BETA - Acme Cola 1.2.2024-29.2.2024.xlsx";
    std::vector<std::string> expected = {alpha_february,     beta,
                                         "blank_alpha.xlsx", "blank_beta.xlsx",
                                         "config.json",      log_files_in(folder.path()).at(0),
                                         "plan.xlsx"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(folder.path()), expected);
    EXPECT_TRUE(has_log_name_shape(log_files_in(folder.path()).at(0)))
        << log_files_in(folder.path()).at(0);

    for (const fixture_spot& spot : {one_a, two_b, one_b}) {
        EXPECT_EQ(label_at(folder.file(alpha_february), campaign, spot), spot.label);
    }
    EXPECT_EQ(label_at(folder.file(beta), campaign, three_a), "A");
    EXPECT_EQ(read_file(folder.file("blank_alpha.xlsx")), blank_before);
    EXPECT_EQ(read_file(folder.file("plan.xlsx")), plan_before);
}

TEST(Run, StationInTwoPlanSheetsKeepsLaterSpotsAndFirstPlace) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot one_early{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two{"TV Two", "News", "20:00-20:30", 6, "A"};
    fixture_spot one_late{"TV One", "News", "20:00-20:30", 10, "B"};
    campaign.plan_sheets = {{"Plan", {one_early, two}}, {"Plan 2", {one_late}}};
    campaign.sheet_plan_mappings = {{"plan", "plan_profile"}, {"plan 2", "plan_profile"}};
    campaign.profiles = {make_profile("one_disp", {"TV One"}, "blank_one.xlsx"),
                         make_profile("two_disp", {"TV Two"}, "blank_two.xlsx")};
    write_campaign(campaign, folder.path());

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output,
              "Warning: You already have extracted positions for tv tv one. Maybe you have "
              "multiple occurences plan for this tv one which is not recommended.\n" +
                  summary("A\tSpot one\t20\n") +
                  "Filling disposition for tv tv one.\n"
                  "Filling disposition for tv tv two.\n");
    EXPECT_EQ(only_log(folder.path()), without_progress_lines(result.standard_output));
    std::string one = folder.file("Dispozicija ONE  - Acme Cola 1.2.2024-29.2.2024.xlsx");
    EXPECT_EQ(label_at(one, campaign, one_late), "B");
    EXPECT_EQ(label_at(one, campaign, one_early), "None")
        << "the earlier sheet's spots are dropped";
}

// Nothing in a package keeps two sheets from sharing a name: each is read in
// its turn, not the first one twice.
TEST(Run, ReadsEachOfTwoPlanSheetsOfOneName) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot one{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two{"TV Two", "News", "20:00-20:30", 6, "B"};
    campaign.plan_sheets = {{"Plan", {one}}, {"Plan 2", {two}}};
    campaign.profiles = {make_profile("one_disp", {"TV One"}, "blank_one.xlsx"),
                         make_profile("two_disp", {"TV Two"}, "blank_two.xlsx")};
    write_campaign(campaign, folder.path());
    std::string plan = folder.file("plan.xlsx");
    std::string workbook_xml = workbook_part(plan, "xl/workbook.xml");
    std::size_t second = workbook_xml.find("name=\"Plan 2\"");
    ASSERT_NE(second, std::string::npos) << workbook_xml;
    workbook_rebuild(plan,
                     {{"xl/workbook.xml", workbook_xml.replace(second, 13, "name=\"Plan\"")}});

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, summary("A\tSpot one\t20\n") +
                                          "Filling disposition for tv tv one.\n"
                                          "Filling disposition for tv tv two.\n");
    EXPECT_EQ(label_at(folder.file("Dispozicija ONE  - Acme Cola 1.2.2024-29.2.2024.xlsx"),
                       campaign, one),
              "A");
    EXPECT_EQ(label_at(folder.file("Dispozicija TWO  - Acme Cola 1.2.2024-29.2.2024.xlsx"),
                       campaign, two),
              "B");
}

TEST(Run, MakesNothingWhenNoStationIsMappedOrNoSheetHoldsASpot) {
    campaign_fixture unmapped = default_campaign();
    unmapped.profiles = {make_profile("alpha_disp", {"TV Nine"}, "blank_alpha.xlsx")};
    campaign_fixture no_spot = default_campaign();
    no_spot.plan_sheets = {{"Plan", {}}};
    struct example {
        campaign_fixture campaign;
        std::string after_summary;
    };
    const example examples[] = {{unmapped, "Warning: TV tv one is not supported.\n"},
                                {no_spot, ""}};
    for (const example& each : examples) {
        temp_folder folder;
        write_campaign(each.campaign, folder.path());
        program_result result = run_tvdispo(folder.path());
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_EQ(result.standard_output, summary("A\tSpot one\t20\n") + each.after_summary);
        EXPECT_EQ(only_log(folder.path()), result.standard_output);
        for (const std::string& name : files_in(folder.path())) {
            EXPECT_FALSE(name.starts_with("Dispozicija")) << name;
        }
    }
}

TEST(Run, SheetMappingWithCapitalsNeverMatches) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.sheet_plan_mappings = {{"Plan", "plan_profile"}};
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, "Warning: There is no plan configuration for sheet Plan\n" +
                                          summary("A\tSpot one\t20\n"));
}

TEST(Run, NamesOutputsAfterProfileAndMonth) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.start = {2023, 4, 3};
    campaign.end = {2023, 4, 30};
    fixture_spot one{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two{"TV Two", "News", "20:00-20:30", 6, "A"};
    campaign.plan_sheets = {{"Plan", {one, two}}};
    campaign.profiles = {make_profile("display", {"TV One"}, "blank_one.xlsx"),
                         make_profile("DISP_X", {"TV Two"}, "blank_two.xlsx")};
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_THAT(result.standard_output, HasSubstr("Month\t4\n"));
    EXPECT_EQ(
        label_at(folder.file("Dispozicija LAY - Acme Cola 1.4.2023-30.4.2023.xlsx"), campaign, one),
        "A");
    EXPECT_EQ(label_at(folder.file("Dispozicija DISP X - Acme Cola 1.4.2023-30.4.2023.xlsx"),
                       campaign, two),
              "A");
}

TEST(Run, CampaignInTheSameMonthOfTwoYearsTakesTheStartYear) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.start = {2024, 5, 20};
    campaign.end = {2025, 5, 3};
    campaign.plan_sheets = {{"Plan", {{"TV One", "News", "20:00-20:30", 21, "A"}}}};
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output,
              summary("A\tSpot one\t20\n", "5", "2024-05-20", "2025-05-03", "2024") +
                  "Filling disposition for tv tv one.\n");
    EXPECT_EQ(label_at(folder.file("Dispozicija ALPHA  - Acme Cola 1.5.2024-31.5.2024.xlsx"),
                       campaign, campaign.plan_sheets[0].spots[0]),
              "A");
}

TEST(Run, SecondRunReplacesOutputsAndLogsOnlyItsOwnLines) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    write_campaign(campaign, folder.path());
    program_result first = run_tvdispo(folder.path());
    ASSERT_EQ(first.exit_status, 0) << first.standard_error;
    // Set the first run's log aside, so the check holds whether or not both
    // runs fall into the same second (and so the same log name).
    fs::rename(folder.file(log_files_in(folder.path()).at(0)), folder.file("first run.txt"));
    write_file(folder.file(alpha_february), "spoiled by hand");

    program_result second = run_tvdispo(folder.path());

    EXPECT_EQ(second.exit_status, 0) << second.standard_error;
    EXPECT_EQ(second.standard_output, first.standard_output);
    EXPECT_EQ(only_log(folder.path()), without_progress_lines(second.standard_output));
    EXPECT_EQ(read_file(folder.file("first run.txt")),
              without_progress_lines(first.standard_output));
    EXPECT_EQ(label_at(folder.file(alpha_february), campaign, campaign.plan_sheets[0].spots[0]),
              "A");
}

TEST(Run, FatalErrorKeepsFinishedOutputsAndTheUnfilledCopy) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot one{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two{"TV Two", "News", "20:00-20:30", 6, "A"};
    campaign.plan_sheets = {{"Plan", {one, two}}};
    // beta's blank is alpha's, which has no sheet for TV Two.
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, "blank_alpha.xlsx")};
    campaign.profiles[1].write_blank = false;
    write_campaign(campaign, folder.path());

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error,
                HasSubstr("No sheet for television tv two in the blank disposition file!"));
    EXPECT_THAT(only_log(folder.path()), ::testing::Not(HasSubstr("No sheet")));
    EXPECT_EQ(label_at(folder.file(alpha_february), campaign, one), "A");
    EXPECT_EQ(read_file(folder.file("Dispozicija BETA  - Acme Cola 1.2.2024-29.2.2024.xlsx")),
              read_file(folder.file("blank_alpha.xlsx")));
}

// A profile whose blank is the form an earlier profile writes gets that
// form as it was written in this run, never the file that stood there before.
TEST(Run, ABlankThatAnEarlierProfileWritesIsReadOnceWritten) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot one{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two{"TV Two", "News", "20:00-20:30", 6, "B"};
    campaign.plan_sheets = {{"Plan", {one, two}}};
    // alpha's blank has a sheet for each station; beta's blank is alpha's form.
    campaign.profiles = {make_profile("alpha_disp", {"TV One", "TV Two"}, "blank_alpha.xlsx")};
    write_campaign(campaign, folder.path());
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx"),
                         make_profile("beta_disp", {"TV Two"}, alpha_february)};
    campaign.profiles[0].write_blank = false;
    campaign.profiles[1].write_blank = false;
    write_campaign(campaign, folder.path());
    write_file(folder.file(alpha_february), read_file(folder.file("blank_alpha.xlsx")));

    program_result result = run_tvdispo(folder.path());

    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    std::string beta = folder.file("Dispozicija BETA  - Acme Cola 1.2.2024-29.2.2024.xlsx");
    EXPECT_EQ(label_at(beta, campaign, one), "A") << "alpha's spot, from alpha's form";
    EXPECT_EQ(label_at(beta, campaign, two), "B");
    EXPECT_EQ(label_at(folder.file(alpha_february), campaign, two), "None");
}

TEST(Run, RefusesSecondProfileWithTheSameOutputName) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot one{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot two{"TV Two", "News", "20:00-20:30", 6, "B"};
    campaign.plan_sheets = {{"Plan", {one, two}}};
    campaign.profiles = {make_profile("alpha_disp", {"TV One"}, "blank_one.xlsx"),
                         make_profile("alpha_", {"TV Two"}, "blank_two.xlsx")};
    write_campaign(campaign, folder.path());

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error,
                HasSubstr("The disposition profile \"alpha_\" gives the output file \"" +
                          alpha_february + "\", which an earlier profile of this run has written"));
    EXPECT_EQ(label_at(folder.file(alpha_february), campaign, one), "A")
        << "the first profile's output is not taken over";
}

}  // namespace
}  // namespace tvdispo::testing
