#include "run/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "cells/fatal_error.h"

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

// In the child, between fork and exec: only async-signal-safe calls, on data
// prepared before the fork.
[[noreturn]] void exec_child(const char* program, char* const* argv, const char* output_path) {
    setpgid(0, 0);
    int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int output = open(output_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
        dup2(output, 2) < 0) {
        _exit(127);
    }
    execv(program, argv);
    _exit(127);
}

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop_signal(int number) {
    stop_signal = number;
}

// While it lives, the signals that would end the run are only noted, so that
// the helper's process group and the temporary files can be cleaned up first.
class stop_signals_noted {
  public:
    stop_signals_noted() {
        stop_signal = 0;
        struct sigaction noting {};
        noting.sa_handler = note_stop_signal;
        sigemptyset(&noting.sa_mask);
        for (int i = 0; i < count; ++i)
            sigaction(numbers[i], &noting, &previous_[i]);
    }
    ~stop_signals_noted() {
        for (int i = 0; i < count; ++i)
            sigaction(numbers[i], &previous_[i], nullptr);
    }
    stop_signals_noted(const stop_signals_noted&) = delete;
    stop_signals_noted& operator=(const stop_signals_noted&) = delete;

  private:
    static constexpr int count = 3;
    static constexpr int numbers[count] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous_[count];
};

// Waits until the child `pid` has ended, without reaping it (so its process
// group cannot be taken over by a new process meanwhile), until `deadline`,
// or until a stop signal is noted.
run_outcome wait_for_end(pid_t pid, double deadline) {
    const timespec pause{0, 20'000'000};
    for (;;) {
        siginfo_t info{};
        int result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (result == 0 && info.si_pid == pid)
            return run_outcome::ended;
        if (result != 0 && errno != EINTR)
            return run_outcome::ended;  // nothing left to wait for
        if (stop_signal != 0)
            return run_outcome::interrupted;
        if (seconds_now() >= deadline)
            return run_outcome::timed_out;
        nanosleep(&pause, nullptr);
    }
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

run_outcome run_with_time_limit(const std::string& program_path,
                                const std::vector<std::string>& arguments,
                                const std::string& output_path, int time_limit_seconds) {
    std::vector<char*> argv{const_cast<char*>(program_path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    double deadline = seconds_now() + time_limit_seconds;
    stop_signals_noted noted;
    pid_t pid = fork();
    if (pid < 0) {
        throw fatal_error("Cannot start " + program_path + ": " + std::strerror(errno));
    }
    if (pid == 0)
        exec_child(program_path.c_str(), argv.data(), output_path.c_str());
    setpgid(pid, pid);  // also here, so that the kill below never misses the group
    run_outcome outcome = wait_for_end(pid, deadline);
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

}  // namespace tvdispo
