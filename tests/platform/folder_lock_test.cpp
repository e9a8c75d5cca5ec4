// One run at a time per working folder: a second run started while one works
// is refused at once and writes nothing; two runs raced on one folder never
// make a form that holds a spot twice.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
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

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string output_name = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
const std::string refusal =
    "Another tvdispo run is working in this folder; wait until it ends, then start again.";

TEST(FolderLock, ASecondRunIsRefusedAndWritesNothing) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    std::vector<std::string> before = files_in(folder.path());
    int held = open(folder.file(".tvdispo.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    program_result refused = run_tvdispo(folder.path());
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.standard_output, "");
    EXPECT_EQ(refused.standard_error, refusal + "\n");
    std::vector<std::string> with_lock = before;
    with_lock.insert(with_lock.begin(), ".tvdispo.lock");
    EXPECT_EQ(files_in(folder.path()), with_lock) << "no log, no output";
    close(held);

    // The lock file a killed run leaves blocks nothing; a run removes it.
    program_result next = run_tvdispo(folder.path());
    EXPECT_EQ(next.exit_status, 0) << next.standard_error;
    EXPECT_TRUE(fs::exists(folder.file(output_name)));
    EXPECT_FALSE(fs::exists(folder.file(".tvdispo.lock")));
}

// The number of spot labels anywhere in the station's day columns.
int labels_in(const std::string& path, const campaign_fixture& campaign) {
    fixture_cell first = spot_cell(campaign, campaign.plan_sheets[0].spots[0]);
    workbook wb = open_workbook_cached(path);
    int count = 0;
    for (const cell& each : stored_cells(sheet_by_name(wb, first.sheet), {1, 1000, 4, 100})) {
        std::string text = cell_text(cell_value(each));
        count += text == "A" || text == "B";
    }
    return count;
}

pid_t start_in(const fs::path& folder, const std::string& error_path) {
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        int error_fd = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null_fd, 0), dup2(null_fd, 1), dup2(error_fd, 2);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        std::string program = tvdispo_binary();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int exit_status_of(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two runs started together, over and over: each ends complete or refused
// with the message, and the form holds every spot exactly once.
TEST(FolderLock, TwoRunsRacedOnOneFolder) {
    campaign_fixture campaign = daily_campaign();
    temp_folder source, errors;
    write_campaign(campaign, source.path());
    int refused = 0;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        temp_folder folder;
        for (const char* name : {"config.json", "plan.xlsx", "blank_alpha.xlsx"})
            fs::copy_file(source.file(name), folder.file(name));
        pid_t first = start_in(folder.path(), errors.file("first"));
        pid_t second = start_in(folder.path(), errors.file("second"));
        int statuses[] = {exit_status_of(first), exit_status_of(second)};
        const char* names[] = {"first", "second"};
        for (int run = 0; run < 2; ++run) {
            std::string said = read_file(errors.file(names[run]));
            if (statuses[run] == 1 && said == refusal + "\n") {
                ++refused;
                continue;
            }
            EXPECT_EQ(statuses[run], 0) << names[run] << ": " << said;
        }
        EXPECT_EQ(labels_in(folder.file(output_name), campaign), 29);
        for (const fixture_spot& spot : campaign.plan_sheets[0].spots) {
            fixture_cell where = spot_cell(campaign, spot);
            EXPECT_EQ(
                workbook_cell_text(folder.file(output_name), where.sheet, where.row, where.column),
                spot.label);
        }
        EXPECT_FALSE(fs::exists(folder.file(".tvdispo.lock")));
    }
    std::printf("the second run was refused in %d of 40 trials\n", refused);
    EXPECT_GT(refused, 0) << "the runs never overlapped, so the lock was never tried";
}

}  // namespace
}  // namespace tvdispo::testing
