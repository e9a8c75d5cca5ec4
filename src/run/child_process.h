#pragma once
// Running a helper program (LibreOffice) directly, never through a shell,
// with a time limit.

#include <optional>
#include <string>
#include <vector>

namespace tvdispo {

// The executable that `program` names: itself when it holds a "/", otherwise
// the first regular, executable file of that name in the folders of PATH as
// the environment holds it now (empty entries skipped); nullopt when none.
std::optional<std::string> find_program(const std::string& program);

// Runs `program_path` with `arguments` (argv[1] on) in its own process group,
// with standard input from /dev/null and standard output and error into
// `output_path`. Waits up to `time_limit_seconds`; then, or when the program
// ends, kills whatever is left of its process group and reaps it. True when
// the program ended within the limit; its exit status is not reported.
// Fatal error when the process cannot be started at all.
bool run_with_time_limit(const std::string& program_path, const std::vector<std::string>& arguments,
                         const std::string& output_path, int time_limit_seconds);

}  // namespace tvdispo
