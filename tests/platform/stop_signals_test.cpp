// A run told to stop (SIGINT, SIGTERM, SIGHUP) at any moment removes its
// temporary files and folders, in the working folder and in TMPDIR, stops
// the converter, says so and exits 128 + the signal; a run killed outright
// takes its converter, all it started and its private folder with it. The legacy blank goes through
// a fake converter first on PATH, which marks its start and end, so the signals can be aimed just
// before, during and just after the conversion.

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/hostile_workbook.h"
#include "support/run_program.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using std::chrono::steady_clock;

const std::string output_name = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";
const std::string legacy_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The start of what a run stopped by `signal` says on standard error.
std::string stop_message(int signal) {
    switch (signal) {
        case SIGINT:
            return "tvdispo: interrupted (SIGINT); the run stopped";
        case SIGTERM:
            return "tvdispo: terminated (SIGTERM); the run stopped";
        default:
            return "tvdispo: hung up (SIGHUP); the run stopped";
    }
}

// True once `pid` has gone or is a zombie (up to 10 s).
bool process_gone(pid_t pid) {
    for (int look = 0; look < 500; ++look) {
        std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.substr(close + 2, 1) == "Z")
            return true;
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

// The campaign with a large blank (copying and saving take a while), either
// as an .xlsx or as a legacy blank that the fake converter turns into that
// same workbook.
class stopped_run_test : public ::testing::Test {
  protected:
    void SetUp() override {
        campaign_fixture modern = default_campaign();
        write_campaign(modern, source_.path());
        workbook_enlarge_first_sheet(source_.file("blank_alpha.xlsx"));
        campaign_fixture legacy = default_campaign();
        legacy.profiles[0].blank = "blank_alpha.xls";
        legacy.profiles[0].write_blank = false;
        write_file(source_.file("legacy_config.json"), campaign_config_json(legacy));
        write_file(source_.file("blank_alpha.xls"), legacy_signature + "rest of a legacy file");
    }

    // The working folder of start_real_conversion.
    fs::path real_work() const { return root_.path() / "real"; }

    // Starts a run whose blank is a real legacy workbook, made by LibreOffice,
    // so that the real converter works on it.
    pid_t start_real_conversion() {
        campaign_fixture campaign = default_campaign();
        campaign.profiles[0].blank = "blank_alpha.xls";
        campaign.profiles[0].legacy_blank = true;
        fs::create_directories(real_work());
        write_campaign(campaign, real_work());
        return start(real_work());
    }

    // Whether LibreOffice has made its profile in the run's private folder,
    // the moment a stop finds it at work.
    bool libreoffice_profile_made() const {
        std::error_code ignored;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(system_temp_.path(), ignored)) {
            if (fs::exists(entry.path() / "profile" / "user", ignored))
                return true;
        }
        return false;
    }

    // A working folder for a modern or a legacy run; the converter copies the
    // .xlsx blank into its output folder after `before_copy` and then runs
    // `after_copy` (shell text; $marks is a folder the test watches).
    fs::path prepare(bool legacy, const std::string& before_copy = "",
                     const std::string& after_copy = "") {
        fs::path work = root_.path() / ("work" + std::to_string(++runs_));
        fs::create_directories(work);
        fs::copy_file(source_.file("plan.xlsx"), work / "plan.xlsx");
        if (!legacy) {
            fs::copy_file(source_.file("config.json"), work / "config.json");
            fs::copy_file(source_.file("blank_alpha.xlsx"), work / "blank_alpha.xlsx");
            return work;
        }
        fs::copy_file(source_.file("legacy_config.json"), work / "config.json");
        fs::copy_file(source_.file("blank_alpha.xls"), work / "blank_alpha.xls");
        write_file(programs_.file("soffice"),
                   "#!/bin/sh\nmarks='" + marks_.path().string() +
                       "'\nwhile [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n"
                       "echo $$ > \"$marks/converter.pid\"\ntouch \"$TMPDIR/lu12345.tmp\"\n" +
                       before_copy + "cp '" + source_.file("blank_alpha.xlsx") +
                       "' \"$out/blank.xlsx\"\n" + after_copy);
        fs::permissions(programs_.file("soffice"), fs::perms::owner_all);
        return work;
    }

    pid_t start(const fs::path& work) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string text = *entry;
            if (!text.starts_with("PATH=") && !text.starts_with("TMPDIR="))
                environment.push_back(text);
        }
        environment.push_back("PATH=" + programs_.path().string() + ":/usr/bin:/bin");
        environment.push_back("TMPDIR=" + system_temp_.path().string());
        std::string program = tvdispo_binary();
        std::string error_path = marks_.file("stderr");
        fs::remove(marks_.file("converter.pid"));
        pid_t pid = fork();
        if (pid == 0) {
            int null_fd = open("/dev/null", O_RDWR);
            int error_fd = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(null_fd, 0), dup2(null_fd, 1), dup2(error_fd, 2);
            if (chdir(work.c_str()) != 0)
                _exit(127);
            std::vector<char*> envp;
            for (std::string& entry : environment)
                envp.push_back(entry.data());
            envp.push_back(nullptr);
            char* argv[] = {program.data(), nullptr};
            execve(program.c_str(), argv, envp.data());
            _exit(127);
        }
        return pid;
    }

    // Waits until `ready` says so (up to 30 s), then sends `signal`; returns
    // the run's exit status, or minus the signal that ended it.
    template <typename Ready>
    int signal_when(pid_t pid, Ready ready, int signal) {
        auto started = steady_clock::now();
        int status = 0;
        while (!ready()) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            if (steady_clock::now() - started > std::chrono::seconds(30)) {
                ADD_FAILURE() << "the moment to signal never came";
                break;
            }
            const timespec pause{0, 50'000};
            nanosleep(&pause, nullptr);
        }
        kill(pid, signal);
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    std::optional<pid_t> converter_pid() const {
        std::ifstream file(marks_.file("converter.pid"));
        pid_t pid = 0;
        if (file >> pid)
            return pid;
        return std::nullopt;
    }

    // What a stopped (or finished) run must leave: its message and status
    // when it was stopped (a run signalled while it starts, before it can
    // write anything, ends by the signal itself), whole outputs, no temporary file or folder in the
    // working folder or TMPDIR, no converter running. Counts the stops.
    void check(const fs::path& work, bool legacy, int signal, int status,
               const std::string& moment) {
        SCOPED_TRACE(moment + ", signal " + std::to_string(signal));
        if (status == 128 + signal) {
            ++stopped_;
            EXPECT_THAT(read_file(marks_.file("stderr")), HasSubstr(stop_message(signal)));
        } else if (status == -signal) {
            ++stopped_;  // still starting, before it could write anything
        } else {
            EXPECT_EQ(status, 0) << read_file(marks_.file("stderr"));
        }
        std::string blank_name = legacy ? "blank_alpha.xls" : "blank_alpha.xlsx";
        for (const std::string& name : files_in(work)) {
            bool input = name == "config.json" || name == "plan.xlsx" || name == blank_name;
            bool log = name.starts_with("log_") && name.ends_with(".txt");
            bool output = name == output_name + ".xlsx" || (legacy && name == output_name + ".xls");
            EXPECT_TRUE(input || log || output) << "left in the working folder: " << name;
        }
        std::string filled = (work / (output_name + (legacy ? ".xls" : ".xlsx"))).string();
        if (fs::exists(filled) && read_file(filled) != read_file((work / blank_name).string())) {
            fixture_cell where =
                spot_cell(default_campaign(), default_campaign().plan_sheets[0].spots[0]);
            EXPECT_EQ(workbook_cell_text(filled, where.sheet, where.row, where.column), "A")
                << "an output that is neither the blank's copy nor the filled form";
        }
        std::string converted = (work / (output_name + ".xlsx")).string();
        if (legacy && fs::exists(converted)) {
            EXPECT_EQ(read_file(converted), read_file(source_.file("blank_alpha.xlsx")));
        }
        std::vector<std::string> left_in_temp = files_in(system_temp_.path());
#if defined(__SANITIZE_THREAD__)
        // ThreadSanitizer's runtime keeps a file of its own there
        // (tsan.rodata.PID), which a run stopped by a signal cannot remove.
        std::erase_if(left_in_temp,
                      [](const std::string& name) { return name.starts_with("tsan.rodata."); });
#endif
        EXPECT_THAT(left_in_temp, ::testing::IsEmpty()) << "left in TMPDIR";
        if (std::optional<pid_t> converter = converter_pid()) {
            EXPECT_TRUE(process_gone(*converter)) << "the converter outlived the run";
        }
        fs::remove_all(work);
    }

    // The length of a whole run, to spread signals over.
    steady_clock::duration whole_run(bool legacy) {
        fs::path work = prepare(legacy);
        auto started = steady_clock::now();
        pid_t pid = start(work);
        int status = 0;
        waitpid(pid, &status, 0);
        auto duration = steady_clock::now() - started;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << read_file(marks_.file("stderr"));
        check(work, legacy, SIGINT, 0, "whole run");
        return duration;
    }

    temp_folder source_, root_, programs_, marks_, system_temp_;
    int runs_ = 0;
    int stopped_ = 0;
};

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

TEST_F(stopped_run_test, AroundTheConversion) {
    // Just before: the private folder has appeared in TMPDIR.
    for (int signal : stop_signals) {
        fs::path work = prepare(true, "sleep 600\n");
        pid_t pid = start(work);
        int status = signal_when(
            pid, [&] { return !fs::is_empty(system_temp_.path()); }, signal);
        check(work, true, signal, status, "as the conversion folder is made");
    }
    // During: the converter runs (and has left a file in its TMPDIR).
    for (int signal : stop_signals) {
        fs::path work = prepare(true, "touch \"$marks/started\"\nsleep 600\n");
        pid_t pid = start(work);
        int status = signal_when(
            pid, [&] { return fs::exists(marks_.file("started")); }, signal);
        fs::remove(marks_.file("started"));
        check(work, true, signal, status, "while the converter runs");
    }
    EXPECT_EQ(stopped_, 6) << "every run signalled before its end was stopped";
    // Just after: the converter has written its workbook and ends.
    for (int signal : stop_signals) {
        fs::path work = prepare(true, "", "touch \"$marks/done\"\n");
        pid_t pid = start(work);
        int status = signal_when(
            pid, [&] { return fs::exists(marks_.file("done")); }, signal);
        fs::remove(marks_.file("done"));
        check(work, true, signal, status, "as the converter ends");
    }
}

TEST_F(stopped_run_test, AtSpreadMoments) {
    for (bool legacy : {false, true}) {
        steady_clock::duration whole = whole_run(legacy);
        for (int step = 0; step < 30; ++step) {
            int signal = stop_signals[step % 3];
            fs::path work = prepare(legacy);
            auto due = steady_clock::now() + whole * step / 30;
            pid_t pid = start(work);
            int status = signal_when(
                pid, [&] { return steady_clock::now() >= due; }, signal);
            check(work, legacy, signal, status,
                  (legacy ? "legacy, step " : "modern, step ") + std::to_string(step));
        }
    }
    std::printf("%d of 60 runs were stopped before their end\n", stopped_);
    EXPECT_GT(stopped_, 0);
}

// Processes whose command line names `text` (LibreOffice's name its
// private folder), looked for up to 5 s while they end.
std::vector<std::string> processes_naming(const std::string& text) {
    std::vector<std::string> found;
    for (int look = 0; look < 100; ++look) {
        found.clear();
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored)) {
            std::string command = read_file((entry.path() / "cmdline").string());
            std::string stat = read_file((entry.path() / "stat").string());
            std::size_t close = stat.rfind(')');
            bool zombie = close != std::string::npos && stat.substr(close + 2, 1) == "Z";
            if (!zombie && command.find(text) != std::string::npos)
                found.push_back(command);
        }
        if (found.empty())
            break;
        usleep(50'000);
    }
    return found;
}

// With LibreOffice itself: stopped once it has made its profile, the run
// removes that whole tree and stops LibreOffice.
TEST_F(stopped_run_test, DuringARealConversion) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    pid_t pid = start_real_conversion();
    auto profile_made = [&] { return libreoffice_profile_made(); };
    int status = signal_when(pid, profile_made, SIGTERM);
    EXPECT_EQ(status, 128 + SIGTERM) << read_file(marks_.file("stderr"));
    EXPECT_THAT(read_file(marks_.file("stderr")), HasSubstr(stop_message(SIGTERM)));
    EXPECT_THAT(processes_naming(system_temp_.path().string()), ::testing::IsEmpty());
    EXPECT_THAT(files_in(system_temp_.path()), ::testing::IsEmpty());
    for (const std::string& name : files_in(real_work()))
        EXPECT_FALSE(name.starts_with(".")) << "left " << name;
}

// True while `pid` runs (neither gone nor a zombie).
bool process_living(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    return close != std::string::npos && stat.substr(close + 2, 1) != "Z";
}

// True once `done` holds, looking every 20 ms for up to 5 s.
template <typename Done>
bool within_five_seconds(Done done) {
    for (int look = 0; look < 250; ++look) {
        if (done())
            return true;
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    return done();
}

// Killed outright (SIGKILL), the run cannot clean up, but nothing that the
// converter started outlives it: neither the converter nor the process it
// forked (as LibreOffice's launcher forks the office), and their private
// folder goes with them.
TEST_F(stopped_run_test, NothingOfTheConverterOutlivesAKilledRun) {
    fs::path work = prepare(true,
                            "sleep 600 &\necho $! > \"$marks/forked.pid\"\n"
                            "touch \"$marks/started\"\nwait\n");
    pid_t pid = start(work);
    signal_when(
        pid, [&] { return fs::exists(marks_.file("started")); }, SIGKILL);
    std::optional<pid_t> converter = converter_pid();
    pid_t forked = 0;
    std::ifstream(marks_.file("forked.pid")) >> forked;
    ASSERT_TRUE(converter.has_value());
    ASSERT_GT(forked, 0);
    EXPECT_TRUE(within_five_seconds([&] { return !process_living(*converter); }))
        << "the converter outlived the killed run";
    EXPECT_TRUE(within_five_seconds([&] { return !process_living(forked); }))
        << "the converter's own child outlived the killed run";
    EXPECT_TRUE(within_five_seconds([&] { return fs::is_empty(system_temp_.path()); }))
        << "left in TMPDIR: " << ::testing::PrintToString(files_in(system_temp_.path()));
    for (pid_t left : {*converter, forked}) {
        if (process_living(left))
            kill(left, SIGKILL);  // what a failure left running
    }
}

// The same with LibreOffice itself, killed once it has made its profile.
TEST_F(stopped_run_test, NothingOfARealConversionOutlivesAKilledRun) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    pid_t pid = start_real_conversion();
    auto profile_made = [&] { return libreoffice_profile_made(); };
    EXPECT_EQ(signal_when(pid, profile_made, SIGKILL), -SIGKILL);
    EXPECT_THAT(processes_naming(system_temp_.path().string()), ::testing::IsEmpty());
    EXPECT_TRUE(within_five_seconds([&] { return fs::is_empty(system_temp_.path()); }))
        << "left in TMPDIR: " << ::testing::PrintToString(files_in(system_temp_.path()));
}

}  // namespace
}  // namespace tvdispo::testing
