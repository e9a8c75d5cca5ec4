// Output names built from hostile cover page texts, a read-only file at the
// output path, and a log that cannot be written; each given to the real
// program in a watched working folder. (A folder or a symlink at the output
// path: tests/e2e/bad_input_test.cpp.)

#include <sys/stat.h>
#include <time.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bad_input/bad_input_checks.h"
#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::vector<std::string> campaign_inputs = {"config.json", "plan.xlsx", "blank_alpha.xlsx"};
const std::string default_output = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";

// The label that the default campaign's spot put into the output at `path`.
std::string spot_label_in(const std::string& path) {
    campaign_fixture campaign = default_campaign();
    fixture_cell where = spot_cell(campaign, campaign.plan_sheets[0].spots[0]);
    workbook wb = open_workbook_cached(path);
    return cell_text(cell_value(cell_at(sheet_by_name(wb, where.sheet), where.row, where.column)));
}

struct hostile_name {
    std::string name;
    std::string client;
    std::string brand;
};

void PrintTo(const hostile_name& each, std::ostream* out) {
    *out << each.name;
}

class hostile_output_name : public ::testing::TestWithParam<hostile_name> {};

// A name that would leave the working folder, or reach into a folder of it,
// is refused before anything is copied.
TEST_P(hostile_output_name, is_refused_before_any_copy) {
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.client = GetParam().client;
    campaign.brand = GetParam().brand;
    write_campaign(campaign, folder.work());
    fs::create_directory(folder.work() / "a");
    watched_run_result result = folder.run(campaign_inputs);
    expect_refused(result, "cannot be a file in the working folder");
    EXPECT_THAT(file_names_in(folder.work()), Not(Contains(StartsWith("Dispozicija"))));
    EXPECT_TRUE(fs::is_empty(folder.work() / "a"));
}

INSTANTIATE_TEST_SUITE_P(names, hostile_output_name,
                         ::testing::Values(hostile_name{"client_climbs_out", "../x", "Cola"},
                                           hostile_name{"brand_climbs_out", "Acme",
                                                        "../../outside/keep.txt"},
                                           hostile_name{"client_into_a_folder", "a/b", "Cola"},
                                           hostile_name{"client_absolute", "/tmp/x", "Cola"}),
                         [](const auto& info) { return info.param.name; });

// Shell metacharacters in the name reach no shell: the legacy blank's copy
// under that name is converted and filled like any other.
TEST(hostile_output_name_legacy, shell_metacharacters_are_plain_text) {
    if (soffice_path().empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.client = "Acme $(touch pwned) `touch pwned2`; touch pwned3 &";
    campaign.brand = "Cola | touch pwned4 > * ? ' \" \\";
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].legacy_blank = true;
    write_campaign(campaign, folder.work());
    watched_run_result result = folder.run({"config.json", "plan.xlsx", "blank_alpha.xls"}, 180);
    expect_contained(result);
    ASSERT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    std::string name =
        "Dispozicija ALPHA  - " + campaign.client + " " + campaign.brand + " 1.2.2024-29.2.2024";
    EXPECT_TRUE(fs::is_regular_file(folder.file(name + ".xlsx")));
    ASSERT_TRUE(fs::is_regular_file(folder.file(name + ".xls")));
    EXPECT_EQ(spot_label_in(folder.file(name + ".xls")), "A");
    for (const std::string& entry : file_names_in(folder.work()))
        EXPECT_THAT(entry, Not(StartsWith("pwned")));
}

// A read-only file at the output path is an earlier output: replaced as a
// whole by the new one (the folder is writable), as any output is.
TEST(output_path_taken, by_a_read_only_file_is_replaced) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    write_file(folder.file(default_output), "an earlier output");
    fs::permissions(folder.file(default_output),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    ASSERT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    EXPECT_EQ(spot_label_in(folder.file(default_output)), "A");
}

// The log's name for a run started `seconds_ahead` from now.
std::string log_name_at(int seconds_ahead) {
    time_t when = time(nullptr) + seconds_ahead;
    tm local{};
    localtime_r(&when, &local);
    char name[64];
    strftime(name, sizeof name, "log_%Y_%m_%d_%H_%M_%S.txt", &local);
    return name;
}

// Folders standing at the log's name (for every second the run may start
// in) make its first line fail: refused with a message naming the log, and
// no output is made. Root may write anywhere, so a folder is what stops it.
TEST(log_unwritable, refuses_the_run) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    for (int second = -1; second <= 60; ++second)
        fs::create_directories(folder.file(log_name_at(second)));
    watched_run_result result = folder.run(campaign_inputs);
    EXPECT_FALSE(result.run.timed_out);
    EXPECT_EQ(result.run.exit_status, 1);
    EXPECT_THAT(result.run.standard_error, HasSubstr("log_"));
    EXPECT_THAT(result.inputs_changed, ::testing::IsEmpty());
    EXPECT_THAT(result.written_outside, ::testing::IsEmpty());
    EXPECT_THAT(file_names_in(folder.work()), Not(Contains(StartsWith("Dispozicija"))));
}

}  // namespace
}  // namespace tvdispo::testing
