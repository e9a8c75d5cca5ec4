// A run killed (SIGKILL) at any moment leaves every output path whole: the
// file that stood there before, the byte-for-byte copy of the blank (the
// run's first step), or the complete filled workbook; never a part of one.
// Temporary files may be left by a kill, but only under hidden names that
// cannot pass for an output (".tvdispo-XXXXXX").
//
// The kill points come from the run's own file events in the working folder
// (inotify: the k-th creation, write, close or rename, for every k up to the
// number a whole run makes), so every step of the copy and of the save is
// hit whatever the machine's speed; a spread of delays adds kills in between.

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/hostile_workbook.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;

// When to kill the run: after its k-th file event, or after a delay.
struct kill_point {
    std::optional<int> after_events;
    std::optional<std::chrono::microseconds> after_delay;
};

struct killed_run {
    int events_seen = 0;
    bool killed = false;  // false when the run ended before the kill point
};

pid_t start_tvdispo(const fs::path& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0), dup2(null_fd, 1), dup2(null_fd, 2);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        std::string program = tvdispo_binary();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The number of inotify events in a buffer that read() filled.
int count_events(const char* buffer, ssize_t length) {
    int count = 0;
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        ++count;
    }
    return count;
}

// Runs tvdispo in `folder` and kills it at `point` (never, when neither is
// set); returns once the process is gone.
killed_run run_and_kill(const fs::path& folder, const kill_point& point) {
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(
        watch, folder.c_str(),
        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
    auto started = std::chrono::steady_clock::now();
    pid_t pid = start_tvdispo(folder);
    killed_run result;
    alignas(inotify_event) char buffer[65536];
    while (true) {
        ssize_t length = read(watch, buffer, sizeof buffer);
        if (length > 0)
            result.events_seen += count_events(buffer, length);
        bool due =
            (point.after_events && result.events_seen >= *point.after_events) ||
            (point.after_delay && std::chrono::steady_clock::now() - started >= *point.after_delay);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (due) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.killed = true;
            break;
        }
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(120)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the run did not end within two minutes";
            break;
        }
        if (length <= 0) {
            timespec pause{0, 20'000};  // 20 microseconds between looks
            nanosleep(&pause, nullptr);
        }
    }
    close(watch);
    return result;
}

// The label in the cell of `spot` of the workbook at `path`, read as a
// planner's spreadsheet program would (fails the test when it cannot open).
std::string label_at(const std::string& path, const campaign_fixture& campaign,
                     const fixture_spot& spot) {
    fixture_cell where = spot_cell(campaign, spot);
    workbook wb = open_workbook_cached(path);
    return cell_text(cell_value(cell_at(sheet_by_name(wb, where.sheet), where.row, where.column)));
}

class killed_run_test : public ::testing::Test {
  protected:
    void SetUp() override {
        write_campaign(campaign_, source_.path());
        workbook_enlarge_first_sheet(source_.file("blank_alpha.xlsx"));
        // A whole run gives the output's name and the number of its file events.
        temp_folder whole;
        copy_inputs(whole.path());
        whole_events_ = run_and_kill(whole.path(), {}).events_seen;
        for (const std::string& name : file_names(whole.path())) {
            if (name.starts_with("Dispozicija"))
                output_name_ = name;
        }
        ASSERT_FALSE(output_name_.empty()) << "the whole run made no output";
        ASSERT_EQ(label_at(whole.file(output_name_), campaign_, campaign_.plan_sheets[0].spots[0]),
                  "A");
        whole_duration_ = measure_whole_run();
    }

    void copy_inputs(const fs::path& folder) const {
        for (const char* name : {"config.json", "plan.xlsx", "blank_alpha.xlsx"})
            fs::copy_file(source_.file(name), folder / name);
    }

    static std::vector<std::string> file_names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::chrono::microseconds measure_whole_run() const {
        temp_folder again;
        copy_inputs(again.path());
        auto started = std::chrono::steady_clock::now();
        run_and_kill(again.path(), {});
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
    }

    // Kills a run at `point` over a folder where an earlier output stands
    // (the plan's bytes, a whole workbook unlike both possible new files),
    // then checks what stands at the output path and what else was left.
    void kill_and_check(const kill_point& point, const std::string& label) {
        temp_folder folder;
        copy_inputs(folder.path());
        std::string output = folder.file(output_name_);
        std::string previous = read_file(source_.file("plan.xlsx"));
        write_file(output, previous);
        run_and_kill(folder.path(), point);

        std::string now = read_file(output);
        ASSERT_TRUE(fs::is_regular_file(output)) << label << ": the output path was lost";
        if (now == previous)
            ++outcomes_previous_;
        else if (now == read_file(source_.file("blank_alpha.xlsx")))
            ++outcomes_blank_copy_;
        else {
            ++outcomes_filled_;
            EXPECT_EQ(label_at(output, campaign_, campaign_.plan_sheets[0].spots[0]), "A")
                << label << ": a new output that is not the complete filled workbook";
        }
        for (const std::string& name : file_names(folder.path())) {
            bool known = name == output_name_ || name == "config.json" || name == "plan.xlsx" ||
                         name == "blank_alpha.xlsx" ||
                         (name.starts_with("log_") && name.ends_with(".txt"));
            bool hidden_temporary =
                name.starts_with(".") && !name.ends_with(".xlsx") && !name.ends_with(".xls");
            EXPECT_TRUE(known || hidden_temporary) << label << ": left " << name;
        }
        for (const char* input : {"plan.xlsx", "blank_alpha.xlsx", "config.json"})
            EXPECT_EQ(read_file(folder.file(input)), read_file(source_.file(input))) << input;
    }

    campaign_fixture campaign_ = daily_campaign();  // its blank enlarged in SetUp
    temp_folder source_;
    std::string output_name_;
    int whole_events_ = 0;
    std::chrono::microseconds whole_duration_{0};
    int outcomes_previous_ = 0, outcomes_blank_copy_ = 0, outcomes_filled_ = 0;
};

TEST_F(killed_run_test, leaves_every_output_whole) {
    ASSERT_GT(whole_events_, 0);
    for (int events = 1; events <= whole_events_; ++events)
        kill_and_check({events, std::nullopt}, "after " + std::to_string(events) + " file events");
    for (int step = 1; step <= 40; ++step) {
        auto delay = whole_duration_ * step / 40;
        kill_and_check({std::nullopt, delay},
                       "after " + std::to_string(delay.count()) + " microseconds");
    }
    // Which whole states the kills met; informative, as it depends on speed.
    std::printf(
        "kills left: the previous file %d times, the blank's copy %d, the filled output %d\n",
        outcomes_previous_, outcomes_blank_copy_, outcomes_filled_);
}

}  // namespace
}  // namespace tvdispo::testing
