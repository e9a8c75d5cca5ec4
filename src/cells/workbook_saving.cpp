// Saving an edited workbook: save_workbook.
#include <algorithm>

#include "cells/workbook.h"
#include "cells/workbook_data.h"

namespace tvdispo {

namespace {

// Changes of the package itself, kept in the workbook so that every later
// save makes them too: a new shared-strings or styles part is registered in
// the content types and the workbook's relationships, and a calculation chain
// that could name a cell whose formula was overwritten is removed (the
// spreadsheet program would otherwise repair the file; without one it builds
// a new chain). Once cells are written, results stored with formulas may be
// out of date, so the program is asked to recalculate them on opening.
void register_changes(detail::workbook_data& book) {
    if (book.formula_overwritten && !book.package.calc_chain_part.empty()) {
        detail::package_remove_calc_chain(*book.archive, book.package, book.registrations);
    }
    if (book.strings.changed && book.package.shared_strings_part.empty()) {
        detail::package_add_shared_strings(*book.archive, book.package, book.registrations);
    }
    if (book.style_table.changed && book.package.styles_part.empty()) {
        detail::package_add_styles(*book.archive, book.package, book.registrations);
    }
    if (std::any_of(book.sheets.begin(), book.sheets.end(),
                    [](const detail::worksheet_data& sheet) { return sheet.touched; })) {
        detail::package_request_full_calculation(*book.archive, book.package, book.registrations);
    }
}

// Every changed part: the touched sheets with their rows and cells in order,
// the shared strings and styles with their counts set right.
detail::package_changes changed_parts(detail::workbook_data& book) {
    detail::package_changes changes = book.registrations;
    if (book.strings.changed) {
        changes.replaced[book.package.shared_strings_part] =
            detail::shared_strings_serialize(book.strings);
    }
    if (book.style_table.changed) {
        changes.replaced[book.package.styles_part] = detail::styles_serialize(book.style_table);
    }
    for (detail::worksheet_data& sheet : book.sheets) {
        if (sheet.touched)
            changes.replaced[sheet.part] = detail::sheet_xml_serialize(*sheet.xml);
    }
    return changes;
}

}  // namespace

void save_workbook(workbook& wb, const std::string& path) {
    place_saved_workbook(saved_workbook_bytes(wb, path), path);
}

std::string saved_workbook_bytes(workbook& wb, const std::string& path) {
    detail::workbook_data& book = wb.data();
    if (!book.editing) {
        throw fatal_error(book.path + ": opened for reading only, so it cannot be saved to " +
                          path);
    }
    register_changes(book);
    detail::package_changes changes = changed_parts(book);
    return detail::zip_archive_build(*book.archive, changes.replaced, changes.removed, path);
}

void place_saved_workbook(const std::string& bytes, const std::string& path) {
    detail::zip_archive_place(bytes, path);
}

}  // namespace tvdispo
