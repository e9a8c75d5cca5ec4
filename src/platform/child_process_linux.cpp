// Running a helper program on Linux: the watchdog below rests on calls that
// Linux alone has (the parent-death signal, the child subreaper, signalfd);
// what any POSIX system has is in child_process_posix.cpp.
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "errors/fatal_error.h"
#include "platform/process_tree.h"
#include "platform/stop_signals.h"

namespace tvdispo {

namespace {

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

// The argv (or envp) array that execve takes: each text's characters, then a
// null pointer; valid while `texts` lives and is not changed.
std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Why a watchdog stands between the run and the program: the kernel's
// parent-death signal (PR_SET_PDEATHSIG) reaches only the direct child, and
// LibreOffice's soffice is a script that execs a launcher, which forks the
// real office process: killed outright, the run would take the launcher
// with it and leave the office converting into its private folder. (Making
// the run a child subreaper would not help: it adopts orphans only while it
// lives.)
// So the run forks a small watchdog that outlives it by a moment. The
// watchdog makes a new process group, whose number is its own process id,
// starts the program in it and then leaves it for the run's group, so that
// it can kill the whole group without killing itself. It learns of the
// run's death from its end of a socket pair: the run's end is closed by the
// kernel whenever and however the run dies, even before the watchdog looks,
// so there is no race to check. Then it kills the group, waits until it is
// gone and removes the private folder. While the run lives nothing changes
// for it: the group is the watchdog's process id, so killing that group and
// reaping the watchdog work as they would for the program itself (the group
// number cannot be taken over while the watchdog is unreaped), and the
// watchdog hands over how the program ended through the socket.

// What the program and its watchdog need, prepared before the fork.
struct child_start {
    const char* program;
    char* const* argv;
    char* const* envp;
    const char* output_path;
    const char* private_folder;  // empty: none
    pid_t run_group;             // the run's process group, for the watchdog to join
    int run_end = -1;            // the run's end of the socket pair
    int watchdog_end = -1;       // the watchdog's end
};

// In the program's process, between fork and exec: only async-signal-safe
// calls, on data prepared before the fork. It waits until the watchdog has
// left the group (`gate` says so; closed unsaid, the watchdog gave up). The
// kernel kills it when the watchdog dies (PR_SET_PDEATHSIG); should the
// watchdog have died before that was set, it ends at once. The stop
// signals, held back and ignored through the forks, get their default
// action back before they are let through; SIGXFSZ, ignored by the run, is
// restored.
[[noreturn]] void exec_child(const child_start& start, pid_t watchdog, const int gate[2]) {
    close(gate[1]);
    char go = 0;
    while (read(gate[0], &go, 1) < 0 && errno == EINTR) {
    }
    if (go != 'g')
        _exit(127);
    close(gate[0]);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != watchdog)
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

// Sleeps `milliseconds`.
void pause_for(long milliseconds) {
    const timespec pause{0, milliseconds * 1'000'000};
    nanosleep(&pause, nullptr);
}

// The watchdog kills its group (the program and all it started) and waits,
// up to 5 seconds, until none of it is left. As a child subreaper it adopts
// the group's orphans and reaps them here, so that no zombie keeps the group
// alive when nothing else would reap it.
void end_group(pid_t group) {
    for (int look = 0; look < 500; ++look) {
        kill(-group, SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (kill(-group, 0) != 0)
            return;
        pause_for(10);
    }
}

// The watchdog waits until the program `program` ends (true) or the run
// dies (false). A SIGCHLD, held back and read from `child_signals`, or the
// run's end of the socket closing wake it.
bool watch(pid_t program, int watchdog_end, int child_signals) {
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(program), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == program)
            return true;
        pollfd looks[2] = {{watchdog_end, POLLIN, 0}, {child_signals, POLLIN, 0}};
        if (poll(looks, 2, -1) < 0)
            continue;
        if (looks[0].revents != 0) {
            char byte;
            if (recv(watchdog_end, &byte, 1, MSG_DONTWAIT) <= 0)
                return false;  // the run never writes: this is its end closing
        }
        if (looks[1].revents != 0) {
            signalfd_siginfo ignored;
            while (read(child_signals, &ignored, sizeof ignored) < 0 && errno == EINTR) {
            }
        }
    }
}

// The watchdog's process (see above). The run is single-threaded, so the
// watchdog, a copy of it that never execs, may use the library as usual; it
// ends by _exit alone, so nothing of the run's is flushed or destroyed twice.
[[noreturn]] void run_watchdog(const child_start& start) {
    pid_t self = getpid();
    setpgid(0, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        signal(number, SIG_IGN);  // the run's own handler must not run here
    close(start.run_end);
    sigset_t child_set;
    sigemptyset(&child_set);
    sigaddset(&child_set, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child_set, nullptr);
    int child_signals = signalfd(-1, &child_set, SFD_CLOEXEC);
    int gate[2];
    if (child_signals < 0 || pipe2(gate, O_CLOEXEC) != 0)
        _exit(127);
    pid_t program = fork();
    if (program < 0)
        _exit(127);
    if (program == 0)
        exec_child(start, self, gate);
    close(gate[0]);
    // Out of the group before the program may start anything: should the run
    // have died already (its group with it), the program is stopped unstarted.
    if (setpgid(0, start.run_group) != 0 || write(gate[1], "g", 1) != 1) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        _exit(127);
    }
    close(gate[1]);
    // When the program ends, its wait status goes to the run; a run that
    // died meanwhile cannot take it, and the watchdog cleans up as below.
    if (watch(program, start.watchdog_end, child_signals)) {
        int status = 0;
        waitpid(program, &status, 0);
        kill(-self, SIGKILL);         // what the program left running, in its group
        process_tree_end_children();  // and outside it (setsid), adopted here
        if (send(start.watchdog_end, &status, sizeof status, MSG_NOSIGNAL) == sizeof status)
            _exit(0);
    }
    end_group(self);
    process_tree_end_children();
    if (start.private_folder[0] != '\0') {
        std::error_code ignored;
        std::filesystem::remove_all(start.private_folder, ignored);
    }
    _exit(0);
}

// Waits until the child `pid` has ended, without reaping it (so its process
// group cannot be taken over by a new process meanwhile), or until `deadline`.
child_outcome wait_for_end(pid_t pid, double deadline) {
    for (;;) {
        siginfo_t info{};
        int result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (result == 0 && info.si_pid == pid)
            return child_outcome::ended;
        if (result != 0 && errno != EINTR)
            return child_outcome::ended;  // nothing left to wait for
        if (seconds_now() >= deadline)
            return child_outcome::timed_out;
        pause_for(20);
    }
}

// Starts the watchdog, which starts the program, with the stop signals held
// back, so that it is registered for the stop cleanup before a stop can come.
// Returns the watchdog's process id (also the program's process group) and
// sets `run_end` to the run's end of their socket pair.
pid_t start_child(const std::string& program_path, const child_settings& settings, int& run_end) {
    std::vector<std::string> argument_texts{program_path};
    argument_texts.insert(argument_texts.end(), settings.arguments.begin(),
                          settings.arguments.end());
    std::vector<char*> argv = pointers_to(argument_texts);
    std::vector<std::string> environment = child_environment(settings.environment_changes);
    std::vector<char*> envp = pointers_to(environment);
    child_start start{program_path.c_str(),
                      argv.data(),
                      envp.data(),
                      settings.output_path.c_str(),
                      settings.private_folder.c_str(),
                      getpgrp()};
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw fatal_error("Cannot start " + program_path + ": " + std::strerror(errno));
    start.run_end = ends[0];
    start.watchdog_end = ends[1];
    stop_signals_held held;
    // Orphans of the program's group, once the watchdog is killed (a stop, the
    // time limit), come to the run, which reaps them (stop_signals_posix.cpp).
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    pid_t pid = fork();
    if (pid < 0) {
        int error = errno;
        close(ends[0]);
        close(ends[1]);
        throw fatal_error("Cannot start " + program_path + ": " + std::strerror(error));
    }
    if (pid == 0)
        run_watchdog(start);
    close(ends[1]);
    run_end = ends[0];
    stop_cleanup_set_child(pid);
    return pid;
}

// How the program ended: the wait status that the watchdog handed over, or,
// when it handed over none, the watchdog's own (127: it could not start the
// program).
child_end end_of(child_outcome outcome, int run_end, int watchdog_status) {
    child_end end;
    end.outcome = outcome;
    if (outcome != child_outcome::ended)
        return end;
    int status = watchdog_status;
    if (recv(run_end, &status, sizeof status, MSG_DONTWAIT) != sizeof status)
        status = watchdog_status;
    if (WIFEXITED(status))
        end.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

}  // namespace

child_end run_with_time_limit(const std::string& program_path, const child_settings& settings) {
    double deadline = seconds_now() + settings.time_limit_seconds;
    int run_end = -1;
    pid_t pid = start_child(program_path, settings, run_end);
    child_outcome outcome = wait_for_end(pid, deadline);
    stop_signals_held held;
    kill(-pid, SIGKILL);
    if (outcome == child_outcome::timed_out)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The orphans of a killed watchdog's tree come to the run, a child
    // subreaper meanwhile: those that left the group (setsid) are ended too.
    process_tree_end_children();
    stop_cleanup_set_child(0);
    child_end end = end_of(outcome, run_end, status);
    close(run_end);
    return end;
}

}  // namespace tvdispo
