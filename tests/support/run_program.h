#pragma once
// Running a program of the project (the real binaries) as a test would.

#include <string>
#include <vector>

namespace tvdispo::testing {

struct program_result {
    int exit_status = -1;  // -1 when it did not exit normally (signal, timeout)
    bool timed_out = false;
    std::string standard_output;
    std::string standard_error;
};

// Runs `program` with `arguments` in `folder` (no shell), with no standard
// input, and kills it after `timeout_seconds`.
program_result run_program(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, int timeout_seconds = 120);

// As run_program, with `environment_changes` ("NAME=value", replacing that
// variable, or adding it) on top of this process's environment.
program_result run_program_with_environment(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const std::string& folder,
                                            const std::vector<std::string>& environment_changes,
                                            int timeout_seconds = 120);

// As run_program, with the program started without standard input, output
// and error at all (closed descriptors; on Windows no handles), as a
// scheduler or another program may start it; the result holds no output.
program_result run_program_without_standard_streams(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    const std::string& folder,
                                                    int timeout_seconds = 120);

// The paths of the built binaries.
std::string tvdispo_binary();
std::string tvdispo_cells_binary();

}  // namespace tvdispo::testing
