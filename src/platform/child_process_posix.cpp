#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "cells/fatal_error.h"
#include "platform/stop_signals.h"

namespace tvdispo {

namespace {

// True for a regular file that this process may run (not a folder of that name).
bool is_executable_file(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Seconds on the monotonic clock, which no change of the wall clock moves.
double seconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The environment the child gets: this process's, with `changes`
// ("NAME=value") replacing or adding their variables. Made before the fork,
// since the child may only make async-signal-safe calls.
std::vector<std::string> child_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool replaced = false;
        for (const std::string& change : changes)
            replaced |= name_of(change) == name_of(*entry);
        if (!replaced)
            entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), changes.begin(), changes.end());
    return entries;
}

std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// What the child needs, prepared before the fork.
struct child_start {
    const char* program;
    char* const* argv;
    char* const* envp;
    const char* output_path;
    pid_t parent;
};

// In the child, between fork and exec: only async-signal-safe calls, on data
// prepared before the fork. The kernel kills the child when this process
// dies (PR_SET_PDEATHSIG); should this process have died before that was
// set, the child was already given to another parent and ends at once. The
// stop signals, held back through the fork, get their default action back
// before they are let through, so that one meant for the run does not run
// the run's cleanup in the child; SIGXFSZ, ignored by the run, is restored.
[[noreturn]] void exec_child(const child_start& start) {
    setpgid(0, 0);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != start.parent)
        _exit(127);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE})
        signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int output = open(start.output_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
        dup2(output, 2) < 0) {
        _exit(127);
    }
    execve(start.program, start.argv, start.envp);
    _exit(127);
}

// Waits until the child `pid` has ended, without reaping it (so its process
// group cannot be taken over by a new process meanwhile), or until `deadline`.
child_outcome wait_for_end(pid_t pid, double deadline) {
    const timespec pause{0, 20'000'000};
    for (;;) {
        siginfo_t info{};
        int result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (result == 0 && info.si_pid == pid)
            return child_outcome::ended;
        if (result != 0 && errno != EINTR)
            return child_outcome::ended;  // nothing left to wait for
        if (seconds_now() >= deadline)
            return child_outcome::timed_out;
        nanosleep(&pause, nullptr);
    }
}

// Starts the child with the stop signals held back, so that it is registered
// for the stop cleanup before a stop can come.
pid_t start_child(const std::string& program_path, const child_settings& settings) {
    std::vector<std::string> argument_texts{program_path};
    argument_texts.insert(argument_texts.end(), settings.arguments.begin(),
                          settings.arguments.end());
    std::vector<char*> argv = pointers_to(argument_texts);
    std::vector<std::string> environment = child_environment(settings.environment_changes);
    std::vector<char*> envp = pointers_to(environment);
    child_start start{program_path.c_str(), argv.data(), envp.data(), settings.output_path.c_str(),
                      getpid()};
    stop_signals_held held;
    pid_t pid = fork();
    if (pid < 0) {
        throw fatal_error("Cannot start " + program_path + ": " + std::strerror(errno));
    }
    if (pid == 0)
        exec_child(start);
    setpgid(pid, pid);  // also here, so that the kill below never misses the group
    stop_cleanup_set_child(pid);
    return pid;
}

}  // namespace

std::optional<std::string> find_program(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return is_executable_file(program) ? std::optional(program) : std::nullopt;
    }
    const char* path = getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(from, end - from);
        if (!folder.empty() && is_executable_file(folder + "/" + program)) {
            return folder + "/" + program;
        }
        from = end + 1;
    }
    return std::nullopt;
}

child_end run_with_time_limit(const std::string& program_path, const child_settings& settings) {
    double deadline = seconds_now() + settings.time_limit_seconds;
    pid_t pid = start_child(program_path, settings);
    child_end end;
    end.outcome = wait_for_end(pid, deadline);
    stop_signals_held held;
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    stop_cleanup_set_child(0);
    if (end.outcome == child_outcome::ended && WIFEXITED(status))
        end.exit_status = WEXITSTATUS(status);
    if (end.outcome == child_outcome::ended && WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

std::string child_end_text(const child_end& end) {
    if (end.signal == 0)
        return "ended with exit status " + std::to_string(end.exit_status);
    bool stopped = end.signal == SIGKILL || end.signal == SIGTERM || end.signal == SIGINT ||
                   end.signal == SIGHUP;
    return std::string(stopped ? "was stopped" : "crashed") + " (signal " +
           std::to_string(end.signal) + ": " + strsignal(end.signal) + ")";
}

}  // namespace tvdispo
