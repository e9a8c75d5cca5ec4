// A console that went away: standard output a pipe whose reader has ended
// (`tvdispo | head`) or closed outright. The run goes on as any run: its
// forms, log and report written whole, exit status 0, its lock and
// temporary files removed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bad_input/bad_input_checks.h"
#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;

const std::string form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";

TEST(console_gone, the_run_goes_on_and_ends_as_any_run) {
    struct console_case {
        const char* what;
        std::string script;  // run by sh with $0 the tvdispo binary
        bool check;
    };
    const std::string unread = std::string("exec '") + TVDISPO_UNREAD_PIPE + "' \"$0\"";
    const console_case cases[] = {
        {"a run into a pipe nobody reads", unread, false},
        {"a check into a pipe nobody reads", unread + " --check", true},
        {"a run with standard output closed", "exec \"$0\" >&-", false},
        {"a check with standard output closed", "exec \"$0\" --check >&-", true},
    };
    campaign_fixture campaign = daily_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    temp_folder sound;
    write_campaign(campaign, sound.path());
    ASSERT_EQ(run_tvdispo(sound.path()).exit_status, 0);
    const std::string sound_log = only_log(sound.path());
    for (const console_case& each : cases) {
        SCOPED_TRACE(each.what);
        watched_folder folder;
        write_campaign(campaign, folder.work());
        watched_run_result result = folder.run({"config.json", "plan.xlsx", "blank_alpha.xlsx"}, 60,
                                               {{}, {"/bin/sh", "-c", each.script}});
        expect_contained(result);
        EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
        EXPECT_EQ(result.run.standard_error, "");
        workbook report =
            open_workbook_checked("report.xlsx", read_file(folder.file("report.xlsx")));
        EXPECT_EQ(last_stored_row(sheet_by_name(report, "Spots")), 30) << "29 spots";
        EXPECT_FALSE(fs::exists(folder.file(".tvdispo.lock")));
        std::vector<std::string> logs = log_files_in(folder.work());
        if (each.check) {
            EXPECT_FALSE(fs::exists(folder.file(form)));
            EXPECT_TRUE(logs.empty());
            continue;
        }
        open_workbook_checked(form, read_file(folder.file(form)));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(read_file(folder.file(logs[0])), sound_log) << "as with a console";
    }
}

}  // namespace
}  // namespace tvdispo::testing
