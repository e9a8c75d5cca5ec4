#pragma once
// Builds workbook packages from hand-written parts, for tests that need what
// libxlsxwriter does not write: formulas without results, shared formulas,
// calculation chains, inline strings, cells without references, faults.

#include <string>
#include <utility>
#include <vector>

#include "support/zip_builder.h"

namespace tvdispo::testing {

struct package_parts {
    std::vector<std::pair<std::string, std::string>> sheets;  // name, whole worksheet XML
    std::string shared_strings;                               // whole <sst> part; empty: none
    std::string styles;      // whole <styleSheet> part; empty: none
    std::string calc_chain;  // whole <calcChain> part; empty: none
    bool date1904 = false;
};

// A worksheet part whose <sheetData> holds `rows` (and `after` behind it).
std::string worksheet_xml(const std::string& rows, const std::string& after = "");

// A styles part whose cellXfs holds `cell_formats` (<xf> elements), with one
// font, the two required fills plus `fills`, and one border.
std::string styles_xml(const std::string& cell_formats, const std::string& number_formats = "",
                       const std::string& fills = "");

// A shared-strings part of the texts (plain, escaped for XML by the caller).
std::string shared_strings_xml(const std::vector<std::string>& texts);

// The entries of the package: content types, relationships, workbook, parts.
std::vector<zip_entry> package_entries(const package_parts& parts);

void package_write(const std::string& path, const package_parts& parts);

}  // namespace tvdispo::testing
