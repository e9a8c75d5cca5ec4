// The watch of a run's processes on POSIX: orphans adopted through the
// child subreaper, found in /proc, ended with SIGKILL; the peak memory from
// the children's resource usage.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/temp_folder.h"
#include "support/watched_processes.h"

namespace tvdispo::testing {

namespace fs = std::filesystem;

namespace {

// The state letter and the parent process id in /proc/PID/stat (after the
// command in parentheses). A process may end while its file is read, which
// fails the read (ESRCH): read_file then gives what it has, never throws.
std::pair<char, pid_t> state_and_parent_of(const fs::path& stat_path) {
    std::string stat = read_file(stat_path.string());
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {'?', -1};
    std::istringstream fields(stat.substr(close + 2));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return {state, parent};
}

// A process's command line as one text, its arguments parted by blanks, to
// name a process left behind.
std::string command_line_of(const fs::path& process_folder) {
    std::string line = read_file((process_folder / "cmdline").string());
    std::replace(line.begin(), line.end(), '\0', ' ');
    return line;
}

// The live processes whose parent is this one: once the run's own process
// is reaped, these are what it left behind (adopted as orphans, see below).
// Orphans that already ended (zombies, e.g. killed with their group as the
// run cleaned up) are reaped here.
std::vector<std::pair<pid_t, std::string>> live_children_of_this_process() {
    std::vector<std::pair<pid_t, std::string>> children;
    std::error_code ignored;  // entries vanish as processes end
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ignored)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        auto [state, parent] = state_and_parent_of(entry.path() / "stat");
        if (parent != getpid())
            continue;
        if (state == 'Z')
            waitpid(std::stoi(name), nullptr, 0);
        else
            children.emplace_back(std::stoi(name), command_line_of(entry.path()));
    }
    return children;
}

// The processes left alive: a process killed as the run ended may take a
// moment to die, so this looks again for up to five seconds before it
// counts one as left.
std::vector<std::pair<pid_t, std::string>> processes_left_alive() {
    auto left = live_children_of_this_process();
    for (int look = 0; look < 100 && !left.empty(); ++look) {
        usleep(50'000);
        left = live_children_of_this_process();
    }
    return left;
}

// Ends and reaps the processes left behind, so that no test leaks them.
void end_processes(const std::vector<std::pair<pid_t, std::string>>& processes) {
    for (const auto& [pid, command] : processes) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace

// Orphans of the run (a converter that outlived it) are adopted by this
// process instead of init, so they can be found and ended.
void watched_processes_adopt() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<std::string> watched_processes_end_left() {
    auto left = processes_left_alive();
    std::vector<std::string> commands;
    for (const auto& process : left)
        commands.push_back(process.second);
    end_processes(left);
    return commands;
}

long watched_processes_peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

std::vector<std::string> temporary_folder_environment(const std::string& folder) {
    return {"TMPDIR=" + folder};
}

}  // namespace tvdispo::testing
