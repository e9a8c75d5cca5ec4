#include "support/e2e_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cells/workbook.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

program_result run_tvdispo(const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment_changes) {
    return run_program_with_environment(tvdispo_binary(), arguments, folder.string(),
                                        environment_changes);
}

std::vector<std::string> log_files_in(const std::filesystem::path& folder) {
    std::vector<std::string> logs;
    for (const std::string& name : files_in(folder)) {
        if (name.starts_with("log_") && name.ends_with(".txt"))
            logs.push_back(name);
    }
    return logs;
}

std::string only_log(const std::filesystem::path& folder) {
    std::vector<std::string> logs = log_files_in(folder);
    if (logs.size() != 1) {
        ADD_FAILURE() << logs.size() << " log files in " << folder;
        return "";
    }
    return read_file((folder / logs.front()).string());
}

std::string without_progress_lines(const std::string& output) {
    std::istringstream lines(output);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("Filling disposition for tv "))
            kept += line + "\n";
    }
    return kept;
}

std::string workbook_cell_text(const std::string& path, const std::string& sheet, int row,
                               int column) {
    workbook book = open_workbook_cached(path);
    std::string text = cell_text(cell_value(cell_at(sheet_by_name(book, sheet), row, column)));
    close_workbook(book);
    return text;
}

}  // namespace tvdispo::testing
