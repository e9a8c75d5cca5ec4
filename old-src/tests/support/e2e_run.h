#pragma once
// Running the real tvdispo in a campaign folder and looking at what it left.

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"  // files_in

namespace tvdispo::testing {

// Runs tvdispo with `arguments` in `folder`, with `environment_changes`
// ("NAME=value") on top of this process's environment.
program_result run_tvdispo(const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments = {},
                           const std::vector<std::string>& environment_changes = {});

// The names of the log files (log_*.txt) in `folder`, sorted.
std::vector<std::string> log_files_in(const std::filesystem::path& folder);

// The content of the one log file in `folder`; a test failure when there is
// not exactly one.
std::string only_log(const std::filesystem::path& folder);

// `output` without the progress lines "Filling disposition for tv ...", which
// go to standard output alone: what the log must hold.
std::string without_progress_lines(const std::string& output);

// The text form (cell_text) of a cell of a workbook, read for cached values.
std::string workbook_cell_text(const std::string& path, const std::string& sheet, int row,
                               int column);

}  // namespace tvdispo::testing
