// A program started without standard streams: no handle or descriptor for
// its input, output and error at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;

const std::string form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";

// A run or a check started with no standard streams at all (by a scheduler,
// a service, another program that gives it none): the same log, forms and
// report as a run at a console, exit status as there, nothing left behind:
// neither a missing stream nor a line meant for it may stop or spoil it.
TEST(StandardStreams, ARunWithoutThemEndsAsAnyRun) {
    campaign_fixture campaign = daily_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    temp_folder sound;
    write_campaign(campaign, sound.path());
    ASSERT_EQ(run_tvdispo(sound.path()).exit_status, 0);
    const std::string sound_log = only_log(sound.path());
    const std::string sound_form = read_file((sound.path() / form).string());
    for (bool check : {false, true}) {
        SCOPED_TRACE(check ? "a check" : "a run");
        temp_folder folder;
        write_campaign(campaign, folder.path());
        std::vector<std::string> arguments;
        if (check)
            arguments.push_back("--check");
        program_result result = run_program_without_standard_streams(tvdispo_binary(), arguments,
                                                                     folder.path().string());
        EXPECT_EQ(result.exit_status, 0);
        workbook report =
            open_workbook_checked("report.xlsx", read_file(folder.file("report.xlsx")));
        EXPECT_EQ(last_stored_row(sheet_by_name(report, "Spots")), 30) << "29 spots";
        EXPECT_FALSE(fs::exists(folder.file(".tvdispo.lock")));
        std::vector<std::string> logs = log_files_in(folder.path());
        if (check) {
            EXPECT_FALSE(fs::exists(folder.file(form)));
            EXPECT_TRUE(logs.empty());
            continue;
        }
        EXPECT_EQ(read_file(folder.file(form)).size(), sound_form.size());
        open_workbook_checked(form, read_file(folder.file(form)));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(read_file(folder.file(logs[0])), sound_log) << "as with a console";
    }
}

}  // namespace
}  // namespace tvdispo::testing
