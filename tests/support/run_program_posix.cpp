#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>

namespace tvdispo::testing {

namespace {

double seconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// This process's environment with `changes` applied ("NAME=value" each).
std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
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

// Starts `program` in `folder` in a process group of its own, in place of
// this (child) process; exit status 127 when it cannot.
[[noreturn]] void exec_program(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& folder,
                               const std::vector<std::string>& environment) {
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    setpgid(0, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

[[noreturn]] void exec_child(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder, int out_fd, int err_fd,
                             const std::vector<std::string>& environment) {
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    exec_program(program, arguments, folder, environment);
}

// Reads both pipes until they close or the time is up.
void drain(int out_fd, int err_fd, program_result& result, double deadline) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&result.standard_output, &result.standard_error};
    int open_count = 2;
    char buffer[65536];
    while (open_count > 0) {
        int wait_ms = static_cast<int>((deadline - seconds_now()) * 1000);
        if (wait_ms <= 0) {
            result.timed_out = true;
            return;
        }
        if (poll(fds, 2, wait_ms) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(count));
            } else {
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

program_result run_program(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, int timeout_seconds) {
    return run_program_with_environment(program, arguments, folder, {}, timeout_seconds);
}

program_result run_program_with_environment(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const std::string& folder,
                                            const std::vector<std::string>& environment_changes,
                                            int timeout_seconds) {
    std::vector<std::string> environment = changed_environment(environment_changes);
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0)
        exec_child(program, arguments, folder, out_pipe[1], err_pipe[1], environment);
    close(out_pipe[1]);
    close(err_pipe[1]);
    program_result result;
    drain(out_pipe[0], err_pipe[0], result, seconds_now() + timeout_seconds);
    if (result.timed_out)
        kill(-pid, SIGKILL), kill(pid, SIGKILL);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!result.timed_out && WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

program_result run_program_without_standard_streams(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    const std::string& folder,
                                                    int timeout_seconds) {
    std::vector<std::string> environment = changed_environment({});
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(0);
        close(1);
        close(2);
        exec_program(program, arguments, folder, environment);
    }
    program_result result;
    double deadline = seconds_now() + timeout_seconds;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (seconds_now() > deadline) {
            result.timed_out = true;
            kill(-pid, SIGKILL), kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return result;
        }
        usleep(10000);
    }
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

std::string tvdispo_binary() {
    return TVDISPO_BINARY;
}
std::string tvdispo_cells_binary() {
    return TVDISPO_CELLS_BINARY;
}

}  // namespace tvdispo::testing
