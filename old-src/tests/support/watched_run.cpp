#include "support/watched_run.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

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

std::vector<std::string> differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : after) {
        auto old = before.find(path);
        if (old == before.end() || old->second != bytes)
            changed.push_back(path);
    }
    return changed;
}

}  // namespace

watched_folder::watched_folder()
    : work_(root_.path() / "work"),
      outside_(root_.path() / "outside"),
      temporary_(root_.path() / "tmp") {
    fs::create_directories(work_);
    fs::create_directories(outside_);
    fs::create_directories(temporary_);
    write_file((outside_ / "keep.txt").string(), "stays as it is\n");
}

watched_run_result watched_folder::run(const std::vector<std::string>& inputs, int timeout_seconds,
                                       const watched_run_options& options) const {
    // Orphans of the run (a converter that outlived it) are adopted by this
    // process instead of init, so they can be found and ended.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::map<std::string, std::string> input_bytes;
    for (const std::string& name : inputs)
        input_bytes[name] = read_file(file(name));
    std::map<std::string, std::string> outside_before = folder_snapshot(outside_);
    std::vector<std::string> root_before = files_in(root_.path());
    std::map<std::string, std::string> work_before = folder_snapshot(work_);

    watched_run_result result;
    std::vector<std::string> command = options.command_prefix;
    command.push_back(tvdispo_binary());
    std::vector<std::string> environment = {"TMPDIR=" + temporary_.string()};
    environment.insert(environment.end(), options.environment_changes.begin(),
                       options.environment_changes.end());
    result.run = run_program_with_environment(
        command.front(), std::vector<std::string>(command.begin() + 1, command.end()),
        work_.string(), environment, timeout_seconds);

    for (const auto& [name, bytes] : input_bytes) {
        if (!fs::is_regular_file(file(name)) || read_file(file(name)) != bytes)
            result.inputs_changed.push_back(name);
    }
    result.written_outside = differences(outside_before, folder_snapshot(outside_));
    for (const auto& [path, content] : folder_snapshot(temporary_))
        result.written_outside.push_back(path);  // left in TMPDIR
    for (const std::string& name : files_in(root_.path())) {
        if (std::find(root_before.begin(), root_before.end(), name) == root_before.end())
            result.written_outside.push_back(name);
    }
    for (const auto& [path, content] : folder_snapshot(work_)) {
        if (fs::is_directory(fs::symlink_status(path)) && !work_before.count(path))
            result.folders_made.push_back(path);
    }
    auto left = processes_left_alive();
    for (const auto& process : left)
        result.processes_left.push_back(process.second);
    end_processes(left);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    result.peak_memory_kib = usage.ru_maxrss;
    return result;
}

std::map<std::string, std::string> folder_snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            files[entry.path().string()] = "symlink to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[entry.path().string()] = read_file(entry.path().string());
        else
            files[entry.path().string()] = "folder";
    }
    return files;
}

}  // namespace tvdispo::testing
