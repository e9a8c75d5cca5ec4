#pragma once
// Running a helper program (LibreOffice) directly, never through a shell,
// with a time limit, so that it never outlives the run.

#include <optional>
#include <string>
#include <vector>

namespace tvdispo {

// The executable that `program` names: itself when it holds a folder
// separator, otherwise the first regular, executable file of that name in the
// folders of PATH as the environment holds it now (empty entries skipped);
// nullopt when none. On Windows a name without extension is also tried with
// ".exe" and ".com", and LibreOffice's usual install folders
// (%ProgramFiles%\LibreOffice\program) are searched after PATH.
std::optional<std::string> find_program(const std::string& program);

enum class run_outcome { ended, timed_out };

struct child_settings {
    std::vector<std::string> arguments;            // argv[1] on
    std::vector<std::string> environment_changes;  // "NAME=value", over this process's
    std::string output_path;                       // takes standard output and error
    int time_limit_seconds = 120;
};

// Runs `program_path` in its own process group, with standard input from
// /dev/null, standard output and error into `settings.output_path`, and this
// process's environment changed as `settings` says. The system ends the
// program should this process die, however it dies, and a stop signal
// (stop_signals.h) kills its group. Waits until it ends or the time limit
// passes; then kills whatever is left of its process group and reaps it. The
// exit status is not reported. Fatal error when it cannot be started at all.
run_outcome run_with_time_limit(const std::string& program_path, const child_settings& settings);

}  // namespace tvdispo
