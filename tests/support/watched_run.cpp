#include "support/watched_run.h"

#include <algorithm>
#include <fstream>

#include "support/watched_processes.h"

namespace tvdispo::testing {

namespace fs = std::filesystem;

namespace {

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
    watched_processes_adopt();
    std::map<std::string, std::string> input_bytes;
    for (const std::string& name : inputs)
        input_bytes[name] = read_file(file(name));
    std::map<std::string, std::string> outside_before = folder_snapshot(outside_);
    std::vector<std::string> root_before = files_in(root_.path());
    std::map<std::string, std::string> work_before = folder_snapshot(work_);

    watched_run_result result;
    std::vector<std::string> command = options.command_prefix;
    command.push_back(tvdispo_binary());
    std::vector<std::string> environment = temporary_folder_environment(temporary_.string());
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
    result.processes_left = watched_processes_end_left();
    result.peak_memory_kib = watched_processes_peak_kib();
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
