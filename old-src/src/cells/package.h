#pragma once
// The package structure of a workbook (internal to the workbook layer):
// the workbook part, its sheets, the shared strings and styles parts, the
// date system, and the registrations that saving a changed workbook needs.
// Relationships are followed from _rels/.rels (officeDocument) to the
// workbook part and from its relationships to the sheets, the shared strings
// and the styles. Transitional and strict namespaces read alike.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cells/zip_archive.h"

namespace tvdispo::detail {

struct package_sheet {
    std::string name;          // exactly as stored
    std::string part;          // stored zip entry name of the sheet part
    bool is_worksheet = true;  // false for chart and dialog sheets
};

struct package_info {
    std::string workbook_part;          // stored entry name, e.g. xl/workbook.xml
    std::vector<package_sheet> sheets;  // in tab order
    std::string shared_strings_part;    // stored entry name; empty when none
    std::string styles_part;            // stored entry name; empty when none
    std::string calc_chain_part;        // stored entry name; empty when none
    bool date1904 = false;
};

// Reads the package structure. The workbook part is the officeDocument target
// of _rels/.rels, else xl/workbook.xml. A shared-strings, styles or calcChain
// relationship whose part is missing reads as no such part. A missing
// [Content_Types].xml is tolerated. Fatal error naming the file: no workbook
// part, a sheet whose relationship or part is missing, malformed XML, a
// workbook without sheets.
package_info package_read(zip_archive& archive);

// The changes a save makes to the package, on top of the changed parts.
struct package_changes {
    std::map<std::string, std::string> replaced;  // entry name -> new content
    std::set<std::string> removed;
};

// Registers a new shared-strings part (sharedStrings.xml beside the workbook
// part, e.g. xl/sharedStrings.xml) in [Content_Types].xml and in the
// workbook's relationships, adding both changed parts to `changes` (reading
// them from `changes` when a previous call changed them already). A
// relationship of that type that pointed to a missing part is retargeted, not
// doubled; a package without [Content_Types].xml stays without one. Returns
// the new part's entry name, which `info.shared_strings_part` is set to; the
// caller puts the part's content into `changes.replaced` under that name.
std::string package_add_shared_strings(zip_archive& archive, package_info& info,
                                       package_changes& changes);

// Registers a new styles part (styles.xml beside the workbook part) the same
// way, for a workbook that has none; `info.styles_part` is set to the name
// returned, and the caller puts the part's content into `changes.replaced`.
std::string package_add_styles(zip_archive& archive, package_info& info, package_changes& changes);

// Removes the calculation chain with its registrations (content type and the
// workbook's relationship), so that the spreadsheet program rebuilds it.
void package_remove_calc_chain(zip_archive& archive, package_info& info, package_changes& changes);

// Asks the spreadsheet program to recalculate every formula when it opens the
// workbook (fullCalcOnLoad="1" on the workbook's calcPr, made where the
// schema puts it when missing): results stored with formulas may depend on
// cells written since. The workbook part's other content stays as it was.
void package_request_full_calculation(zip_archive& archive, const package_info& info,
                                      package_changes& changes);

}  // namespace tvdispo::detail
