// Output names built from hostile cover page texts, what may stand at the
// output path (a read-only file, a folder, a symlink, an input), and a log
// that cannot be written; each given to the real program in a watched
// working folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bad_input/bad_input_checks.h"
#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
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
    expect_refused(result, "which cannot go into the output file name: it holds a \"/\"");
    EXPECT_THAT(files_in(folder.work()), Not(Contains(StartsWith("Dispozicija"))));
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
    TVDISPO_SKIP_WITHOUT_SOFFICE();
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
    for (const std::string& entry : files_in(folder.work()))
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
    std::time_t when = std::time(nullptr) + seconds_ahead;
    char name[64];
    std::strftime(name, sizeof name, "log_%Y_%m_%d_%H_%M_%S.txt", std::localtime(&when));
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
    EXPECT_THAT(files_in(folder.work()), Not(Contains(StartsWith("Dispozicija"))));
}

TEST(output_name, that_is_no_plain_file_name_is_refused) {
    const bad_input inputs[] = {
        {"a slash in the client", [](campaign_fixture& c) { c.client = "sub/x"; }, nullptr,
         "The client name on the cover page (sheet Cover, cell B1) is \"sub/x\", which cannot go "
         "into the output file name: it holds a \"/\""},
        {"a path climbing out in the brand",
         [](campaign_fixture& c) { c.brand = "../../../tmp/escape"; }, nullptr, "it holds a \"/\""},
        {"a NUL in the profile name",
         [](campaign_fixture& c) { c.profiles[0].name = std::string("alpha\0_disp", 11); }, nullptr,
         "config.json: the disposition profile \"alpha\\0_disp\" (named in tv_disp_mappings) "
         "cannot go into the output file name: it holds a NUL character; rename the profile"},
        {"a profile name too long for a file name",
         [](campaign_fixture& c) { c.profiles[0].name = std::string(300, 'p'); }, nullptr,
         "it is longer than a file name may be"},
    };
    for (const bad_input& input : inputs)
        expect_fatal(input);
    // A folder that the slash would lead into must not receive the output either.
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.client = "sub/x";
    write_campaign(campaign, folder.work());
    fs::create_directory(folder.file("Dispozicija ALPHA  - sub"));
    folder.run(campaign_inputs);
    EXPECT_TRUE(fs::is_empty(folder.file("Dispozicija ALPHA  - sub")));
}

TEST(output_name, from_a_client_or_brand_that_is_no_text_is_refused) {
    const bad_input inputs[] = {
        {"a number as client",
         [](campaign_fixture& c) {
             c.edit_cover = [](xlsx_builder& book, lxw_worksheet* ws) {
                 book.number(ws, 1, 2, 12);
             };
         },
         nullptr,
         "The client name on the cover page must be text to build the output file name, not the "
         "number 12"},
        {"a date as brand",
         [](campaign_fixture& c) {
             c.edit_cover = [](xlsx_builder& book, lxw_worksheet* ws) {
                 book.date(ws, 2, 2, 2024, 2, 3);
             };
         },
         nullptr, "The brand name on the cover page must be text"},
    };
    for (const bad_input& input : inputs)
        expect_fatal(input);
}

TEST(output_name, with_dots_inside_is_harmless) {
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.client = "..";
    campaign.brand = "..";
    write_campaign(campaign, folder.work());
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    EXPECT_TRUE(
        fs::is_regular_file(folder.file("Dispozicija ALPHA  - .. .. 1.2.2024-29.2.2024.xlsx")));
}

// An output path that is an input (the blank itself, or a hard link of the
// plan) is refused, and the file there keeps its bytes.
TEST(output_path_taken, by_an_input_is_refused) {
    const bad_input inputs[] = {
        {"last month's filled form kept as the blank",
         [](campaign_fixture& c) { c.profiles[0].blank = default_output; }, nullptr,
         "The output file \"" + default_output + "\" is the same file as the blank disposition"},
        {"a hard link of the plan at the output path", nullptr,
         [](const watched_folder& f) {
             fs::create_hard_link(f.file("plan.xlsx"), f.file(default_output));
         },
         "The output file \"" + default_output + "\" is the same file as the plan \"plan.xlsx\""},
    };
    for (const bad_input& input : inputs) {
        SCOPED_TRACE(input.what);
        watched_folder folder;
        campaign_fixture campaign = default_campaign();
        if (input.change_campaign)
            input.change_campaign(campaign);
        write_campaign(campaign, folder.work());
        if (input.change_folder)
            input.change_folder(folder);
        std::string output_before = read_file(folder.file(default_output));
        watched_run_result result = folder.run({"config.json", "plan.xlsx"});
        expect_refused(result, input.message);
        EXPECT_EQ(read_file(folder.file(default_output)), output_before);
    }
}

TEST(output_path_taken, by_a_folder_leaves_it_alone) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    fs::create_directory(folder.file(default_output));
    write_file(folder.file(default_output + "/inside.txt"), "kept");
    watched_run_result result = folder.run(campaign_inputs);
    expect_refused(result, "Cannot write the output file \"" + default_output);
    EXPECT_EQ(read_file(folder.file(default_output + "/inside.txt")), "kept");
    expect_no_outputs(folder.work());
}

// The symlink is replaced by the output; the file it pointed to, outside
// the working folder, keeps its bytes.
TEST(output_path_taken, by_a_symlink_is_replaced_not_written_through) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a symbolic link needs a privilege on Windows, and a folder's "
                    "permissions there are not its mode bits";
#endif
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    fs::path precious = folder.outside() / "precious.xlsx";
    write_file(precious.string(), "precious");
    fs::create_symlink(precious, folder.file(default_output));
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    EXPECT_EQ(read_file(precious.string()), "precious");
    EXPECT_FALSE(fs::is_symlink(folder.file(default_output)));
    EXPECT_EQ(spot_label_in(folder.file(default_output)), "A");
}

// A working folder that cannot be written: the run's first line stands on
// standard output before the log fails.
TEST(log_unwritable, in_a_read_only_folder_refuses_the_run) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a symbolic link needs a privilege on Windows, and a folder's "
                    "permissions there are not its mode bits";
#endif
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    fs::permissions(folder.work(), fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(folder.work() / "probe.txt")) {
        fs::remove(folder.work() / "probe.txt");
        fs::permissions(folder.work(), fs::perms::owner_all);
        GTEST_SKIP() << "this user may write into a read-only folder (root)";
    }
    watched_run_result result = folder.run(campaign_inputs);
    fs::permissions(folder.work(), fs::perms::owner_all);
    EXPECT_EQ(result.run.exit_status, 1);
    EXPECT_EQ(result.run.standard_output, "-----------------------------------\n")
        << "the line stands on standard output before the log fails";
    EXPECT_THAT(result.run.standard_error, HasSubstr("log_"));
}

}  // namespace
}  // namespace tvdispo::testing
