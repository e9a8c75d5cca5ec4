// One booking report per state of the working folder: a check beside a run
// leaves the run's report alone, and a run stopped after it replaced a form
// leaves no earlier report that claims those forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bad_input/bad_input_checks.h"
#include "platform/folder_lock.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

const std::string earlier_report = "an earlier run's report";

// While a run holds the folder's lock, a check prints its listing but puts
// no report over the run's, and says why; the lock stays the run's.
TEST(report_state, check_beside_a_running_run_leaves_the_report_alone) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    write_campaign(campaign, folder.path());
    write_file(folder.file("report.xlsx"), earlier_report);
    {
        folder_lock running;  // the run, as far as the check can tell
        folder_lock_take(folder.path().string(), running);
        program_result result = run_tvdispo(folder.path(), {"--check"});
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_THAT(result.standard_output, HasSubstr("Check: a run would complete"));
        EXPECT_THAT(result.standard_output, Not(HasSubstr("Booking report:")));
        EXPECT_THAT(result.standard_error,
                    HasSubstr("The booking report \"report.xlsx\" was not written: another "
                              "tvdispo run is working in this folder"));
        EXPECT_EQ(read_file(folder.file("report.xlsx")), earlier_report);
        EXPECT_TRUE(fs::exists(folder.file(folder_lock_name))) << "the run's lock file stays";
    }
    // Once the run has ended, the check writes its report.
    program_result result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_THAT(result.standard_output, HasSubstr("Booking report: report.xlsx"));
    EXPECT_NE(read_file(folder.file("report.xlsx")), earlier_report);
    EXPECT_FALSE(fs::exists(folder.file(folder_lock_name))) << "a check makes no lock file";
}

// The campaign with a legacy blank saved back as legacy (save_as_legacy),
// and a stand-in converter: the blank's conversion copies the sound .xlsx
// blank; the legacy save, which comes after every form is filled, stops the
// run with SIGTERM, as a planner's Ctrl-C would at that moment (the run
// itself, the topmost tvdispo among its parents: its helper processes
// are named tvdispo too).
watched_run_options stopped_at_the_legacy_save(const watched_folder& folder) {
    temp_folder fixtures;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    write_campaign(campaign, fixtures.path());
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].write_blank = false;
    campaign.profiles[0].extra_json = "\"save_as_legacy\": true";
    write_campaign(campaign, folder.work());
    write_file(folder.file("blank_alpha.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    fs::copy_file(fixtures.file("blank_alpha.xlsx"), folder.outside() / "blank.xlsx");
    fs::path programs = folder.outside() / "programs";
    fs::create_directories(programs);
    write_file((programs / "soffice").string(),
               "#!/bin/sh\n"
               "while [ $# -gt 0 ]; do\n"
               "  [ \"$1\" = --outdir ] && out=$2; [ \"$1\" = --convert-to ] && to=$2; shift\n"
               "done\n"
               "if [ \"$to\" = xlsx ]; then cp '" +
                   (folder.outside() / "blank.xlsx").string() +
                   "' \"$out/blank.xlsx\"; exit 0; fi\n"
                   "up() { cut -d' ' -f4 /proc/$1/stat; }\n"
                   "p=$PPID\n"
                   "while [ \"$(cat /proc/$p/comm)\" != tvdispo ]; do p=$(up $p); done\n"
                   "while [ \"$(cat /proc/$(up $p)/comm)\" = tvdispo ]; do p=$(up $p); done\n"
                   "kill -TERM $p\nsleep 30\n");
    fs::permissions(programs / "soffice", fs::perms::owner_all);
    return {{"PATH=" + programs.string() + ":/usr/bin:/bin"}, {}};
}

// The earlier report told of forms that the stopped run has since replaced:
// it is gone. The legacy form's name never held the modern format: it holds
// the blank's copy until the legacy save puts the final .xls there.
TEST(report_state, a_run_stopped_after_its_forms_leaves_no_earlier_report) {
#ifdef _WIN32
    GTEST_SKIP() << "a shell script stands in for LibreOffice, on POSIX only";
#endif
    watched_folder folder;
    watched_run_options options = stopped_at_the_legacy_save(folder);
    write_file(folder.file("report.xlsx"), earlier_report);
    const std::string form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xls";
    watched_run_result result =
        folder.run({"config.json", "plan.xlsx", "blank_alpha.xls"}, 60, options);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 143) << result.run.standard_error;
    EXPECT_FALSE(fs::exists(folder.file("report.xlsx"))) << "the earlier report stands";
    EXPECT_EQ(read_file(folder.file(form)).substr(0, 4), "\xD0\xCF\x11\xE0")
        << "the legacy name holds another format";
}

}  // namespace
}  // namespace tvdispo::testing
