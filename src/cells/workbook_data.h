#pragma once
// What an open workbook holds (internal to the workbook layer): the archive,
// the package structure, the shared strings and styles (parsed when opened),
// the worksheets with their parts parsed on first use, and the state that
// saving needs.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cells/cell_reading.h"
#include "cells/package.h"
#include "cells/shared_strings.h"
#include "cells/sheet_xml.h"
#include "cells/styles.h"
#include "cells/zip_archive.h"

namespace tvdispo {
class workbook;
}

namespace tvdispo::detail {

struct worksheet_data {
    std::string name;                // exactly as stored
    std::string part;                // stored zip entry name
    std::unique_ptr<sheet_xml> xml;  // parsed on first use
    bool touched = false;            // written since opening: saved re-serialised
};

struct workbook_data {
    std::string path;
    bool editing = false;
    zip_archive_ptr archive;
    package_info package;
    shared_strings strings;
    styles style_table;
    std::vector<worksheet_data> sheets;                // the worksheets, in tab order
    std::unordered_map<std::string, int> sheet_named;  // name -> first worksheet of that name
    // Registrations that saves add to the package (a new shared-strings part,
    // the calculation chain's removal), kept so that every save makes them.
    package_changes registrations;
    bool formula_overwritten = false;  // the calculation chain must go
};

// Opens the package held by `archive` (read from `path`, which messages
// name) and reads what every sheet shares: the package structure, the shared
// strings and the styles. Fatal error naming the part at fault.
workbook open_workbook(const std::string& path, zip_archive_ptr archive, bool editing);

// The parsed part of the worksheet at `position`, parsed on the first call.
sheet_xml& workbook_sheet_xml(workbook_data& book, int position);

// What decoding the cells of the worksheet at `position` needs.
cell_source workbook_cell_source(const workbook_data& book, int position);

}  // namespace tvdispo::detail
