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

enum class run_outcome { ended, timed_out, interrupted };

// Runs `program_path` with `arguments` (argv[1] on) in its own process group,
// with standard input from /dev/null and standard output and error into
// `output_path`. Waits until it ends, `time_limit_seconds` pass, or this
// process gets SIGINT, SIGTERM or SIGHUP (noted meanwhile instead of ending
// it, so that the caller can clean up); then kills whatever is left of the
// program's process group and reaps it. The exit status is not reported.
// Fatal error when the process cannot be started at all.
run_outcome run_with_time_limit(const std::string& program_path,
                                const std::vector<std::string>& arguments,
                                const std::string& output_path, int time_limit_seconds);

}  // namespace tvdispo
