#include "support/openpyxl.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "support/run_program.h"

namespace tvdispo::testing {

namespace {

// Debian's interpreter, which python3-openpyxl installs for, comes first: a
// python3 of another installation may stand before it on PATH.
std::string python_path() {
    if (access("/usr/bin/python3", X_OK) == 0)
        return "/usr/bin/python3";
    const char* path = getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/python3";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

const char* const list_cells =
    "import json, sys, openpyxl\n"
    "book = openpyxl.load_workbook(sys.argv[1])\n"
    "for ws in book.worksheets:\n"
    "    for row in ws.iter_rows():\n"
    "        for c in row:\n"
    "            if c.value is not None:\n"
    "                print(ws.title + '!' + c.coordinate + '=' + json.dumps(c.value))\n";

}  // namespace

std::optional<std::string> openpyxl_missing() {
    std::string python = python_path();
    if (python.empty())
        return "python3 is not installed";
    program_result result = run_program(python, {"-c", "import openpyxl"}, ".");
    if (result.exit_status != 0)
        return "openpyxl is not installed for " + python + " (python3-openpyxl)";
    return std::nullopt;
}

std::vector<std::string> openpyxl_cells(const std::string& path) {
    std::string absolute = std::filesystem::absolute(path).string();
    program_result result = run_program(python_path(), {"-c", list_cells, absolute}, ".");
    if (result.exit_status != 0)
        throw std::runtime_error("openpyxl cannot read " + path + ": " + result.standard_error);
    std::vector<std::string> lines;
    std::istringstream out(result.standard_output);
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace tvdispo::testing
