// The booking report on a failing disk: each call that the spreadsheet
// writer makes into the C library failed once (a preloaded library), and a
// temporary folder that fills up. Whatever fails, the run ends in exit 1
// naming the report and the cause, or its report is whole; no report that
// is not whole is ever placed, the forms and inputs stay sound and nothing
// temporary is left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bad_input/bad_input_checks.h"
#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

const std::string form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
const std::vector<std::string> inputs = {"config.json", "plan.xlsx", "blank_alpha.xlsx"};
const std::string earlier_report = "an earlier run's report";

// The daily campaign (29 spots) with a booking report, written in `folder`
// beside an earlier run's report.
void write_reporting_campaign(const fs::path& folder) {
    campaign_fixture campaign = daily_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    write_campaign(campaign, folder);
    write_file((folder / "report.xlsx").string(), earlier_report);
}

// The texts of every cell of the workbook, each as "sheet!A1=text", read
// whole; of the sheet `clocked` (the report's Summary, which tells the time
// and the log of the run) only the first column, its labels.
std::vector<std::string> cell_texts(const std::string& path, const std::string& clocked = "") {
    workbook book = open_workbook_checked(path, read_file(path));
    std::vector<std::string> texts;
    for (int position = 0; position < sheet_count(book); ++position) {
        sheet ws = sheet_at(book, position);
        std::int64_t last_column = sheet_title(ws) == clocked ? 1 : 100;
        for (const cell& each : stored_cells(ws, {1, last_stored_row(ws), 1, last_column}))
            texts.push_back(sheet_title(ws) + "!" + cell_coordinate(each) + "=" +
                            cell_text(cell_value(each)));
    }
    return texts;
}

// What a sound run of the campaign writes, to compare a failing run with.
struct sound_run {
    std::vector<std::string> form_texts;
    std::vector<std::string> report_texts;
    std::map<std::string, unsigned long> writer_calls;  // by function, as the shim counted
};

// The run's outcome is one of two: a report that is whole (the sound run's
// cells) with exit 0, or exit 1 naming the report and a cause, and no
// report at all (the earlier one removed before the form was replaced). Either way the form is
// the sound run's, the inputs are unchanged, nothing is left in the folder
// or TMPDIR.
void expect_whole_or_no_report(const watched_folder& folder, const watched_run_result& result,
                               const sound_run& sound) {
    expect_contained(result);
    EXPECT_EQ(cell_texts(folder.file(form)), sound.form_texts) << "the form is whole";
    for (const std::string& name : files_in(folder.work())) {
        bool known = name == form || name == "report.xlsx" ||
                     std::find(inputs.begin(), inputs.end(), name) != inputs.end() ||
                     (name.starts_with("log_") && name.ends_with(".txt"));
        EXPECT_TRUE(known) << "left in the working folder: " << name;
    }
    if (result.run.exit_status == 0) {
        EXPECT_EQ(cell_texts(folder.file("report.xlsx"), "Summary"), sound.report_texts);
        EXPECT_THAT(result.run.standard_output, HasSubstr("Booking report: report.xlsx"));
        return;
    }
    EXPECT_EQ(result.run.exit_status, 1) << result.run.standard_error;
    EXPECT_THAT(result.run.standard_error,
                HasSubstr("Cannot write the booking report \"report.xlsx\": "));
    EXPECT_FALSE(fs::exists(folder.file("report.xlsx")));
    EXPECT_THAT(result.run.standard_output, Not(HasSubstr("Booking report:")));
}

// The shim's counts file: how often the report's writer made each call, by name.
std::map<std::string, unsigned long> read_counts(const std::string& path) {
    std::map<std::string, unsigned long> counts;
    std::istringstream lines(read_file(path));
    std::string name;
    unsigned long count = 0;
    while (lines >> name >> count)
        counts[name] = count;
    return counts;
}

// The sound run, with the shim counting the writer's calls when
// `count_calls` (a sanitized build cannot preload it, and a test that fails
// no call has no need of it).
sound_run run_soundly(const temp_folder& scratch, bool count_calls) {
    watched_folder folder;
    write_reporting_campaign(folder.work());
    std::string counts = scratch.file("counts.txt");
    std::vector<std::string> environment;
    if (count_calls)
        environment = {"LD_PRELOAD=" TVDISPO_WRITE_FAULT_SHIM, "TVDISPO_FAULT_COUNTS=" + counts};
    watched_run_result result = folder.run(inputs, 60, {environment, {}});
    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    return {cell_texts(folder.file(form)), cell_texts(folder.file("report.xlsx"), "Summary"),
            count_calls ? read_counts(counts) : std::map<std::string, unsigned long>{}};
}

// The calls to fail of a function called `count` times: the first, the
// last and a few between, where a failure falls in another part.
std::set<unsigned long> calls_to_fail(unsigned long count) {
    std::set<unsigned long> picked;
    for (unsigned long share = 0; share <= 8; ++share)
        picked.insert(1 + share * (count - 1) / 8);
    return picked;
}

TEST(report_write_faults, each_call_of_the_writer_failed_once_leaves_a_whole_report_or_none) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer must come first among the preloaded libraries";
#endif
    temp_folder scratch;
    sound_run sound = run_soundly(scratch, true);
    ASSERT_THAT(sound.report_texts, ::testing::Contains(::testing::StartsWith("Spots!A30=")))
        << "the 29th spot's row";
    // Each function that a workbook's writing must call at least once.
    for (const char* needed : {"fwrite", "fputs", "fputc", "fprintf", "fclose", "fopen64", "fread",
                               "fseeko64", "fdopen", "open"}) {
        EXPECT_GT(sound.writer_calls[needed], 0u)
            << needed << " is never called: the shim is blind";
    }
    int failed_runs = 0;
    for (const auto& [function, count] : sound.writer_calls) {
        for (unsigned long at : count == 0 ? std::set<unsigned long>{} : calls_to_fail(count)) {
            SCOPED_TRACE(function + " failed at its call " + std::to_string(at) + " of " +
                         std::to_string(count));
            watched_folder folder;
            write_reporting_campaign(folder.work());
            watched_run_result result = folder.run(
                inputs, 60,
                {{"LD_PRELOAD=" TVDISPO_WRITE_FAULT_SHIM, "TVDISPO_FAULT_CALL=" + function,
                  "TVDISPO_FAULT_AT=" + std::to_string(at)},
                 {}});
            expect_whole_or_no_report(folder, result, sound);
            failed_runs += result.run.exit_status == 1;
        }
    }
    EXPECT_GT(failed_runs, 0) << "no fault reached the report: the shim tests nothing";
}

// A stop while the report is written takes effect at once: no further call
// of the writer, the stop's message on the terminal, no report and nothing
// temporary left, the form whole.
TEST(report_write_faults, a_stop_while_the_report_is_written_takes_effect_at_once) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer must come first among the preloaded libraries";
#endif
    temp_folder scratch;
    sound_run sound = run_soundly(scratch, true);
    unsigned long count = sound.writer_calls["fputs"];
    ASSERT_GT(count, 10u);
    watched_folder folder;
    write_reporting_campaign(folder.work());
    std::string after = scratch.file("after");
    watched_run_result result =
        folder.run(inputs, 60,
                   {{"LD_PRELOAD=" TVDISPO_WRITE_FAULT_SHIM, "TVDISPO_FAULT_CALL=fputs",
                     "TVDISPO_FAULT_AT=" + std::to_string(count / 2), "TVDISPO_FAULT_SIGNAL=15",
                     "TVDISPO_FAULT_AFTER=" + after},
                    {}});
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 143);
    EXPECT_THAT(result.run.standard_error, HasSubstr("tvdispo: terminated (SIGTERM)"));
    EXPECT_EQ(read_file(after), "") << "the writer went on after the stop";
    EXPECT_FALSE(fs::exists(folder.file("report.xlsx")));
    EXPECT_EQ(cell_texts(folder.file(form)), sound.form_texts);
}

// The mount namespace in which a small tmpfs stands at TMPDIR; none where
// the system does not let this user make one.
bool can_mount_tmpfs() {
    program_result probe =
        run_program("/usr/bin/unshare", {"-rm", "sh", "-c", "mount -t tmpfs -o size=16k none /mnt"},
                    fs::temp_directory_path().string());
    return probe.exit_status == 0;
}

TEST(report_write_faults, a_full_temporary_folder_leaves_a_whole_report_or_none) {
    if (!can_mount_tmpfs()) {
        GTEST_SKIP() << "no tmpfs can be mounted here (unshare -rm and mount -t tmpfs failed)";
    }
    temp_folder scratch;
    sound_run sound = run_soundly(scratch, false);
    std::map<int, int> status_by_size;
    for (int kibibytes : {8, 24, 40, 56, 64, 96, 4096}) {
        SCOPED_TRACE(std::to_string(kibibytes) + " KiB of TMPDIR");
        watched_folder folder;
        write_reporting_campaign(folder.work());
        std::string mount = "mount -t tmpfs -o size=" + std::to_string(kibibytes) +
                            "k tvdispo-full \"$TMPDIR\" && exec \"$@\"";
        watched_run_result result =
            folder.run(inputs, 60, {{}, {"/usr/bin/unshare", "-rm", "sh", "-c", mount, "sh"}});
        expect_whole_or_no_report(folder, result, sound);
        status_by_size[kibibytes] = result.run.exit_status;
        if (result.run.exit_status == 1) {
            EXPECT_THAT(result.run.standard_error, HasSubstr("No space left on device"));
        }
    }
    EXPECT_EQ(status_by_size[8], 1) << "8 KiB cannot hold the report's work files";
    EXPECT_EQ(status_by_size[4096], 0) << "4 MiB holds them";
}

}  // namespace
}  // namespace tvdispo::testing
