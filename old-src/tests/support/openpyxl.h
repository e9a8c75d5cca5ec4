#pragma once
// Reading a saved workbook with openpyxl (Debian's python3-openpyxl), an
// independent reader that refuses what is not well-formed XML.

#include <optional>
#include <string>
#include <vector>

namespace tvdispo::testing {

// Why openpyxl cannot be used here (no python3, or no openpyxl module for
// it); nullopt when it can. Tests skip with this reason.
std::optional<std::string> openpyxl_missing();

// Every cell that holds a value, as openpyxl reads the workbook at `path`:
// one line per cell, "sheet!A1=" then the value in JSON ("abc\r\ndef", 5).
// Throws std::runtime_error with openpyxl's complaint when it cannot read it.
std::vector<std::string> openpyxl_cells(const std::string& path);

}  // namespace tvdispo::testing
