#pragma once
// Hostile variants of a sound workbook for the bad-input tests: parts
// replaced or removed, a cell's XML swapped for one written by hand.

#include <map>
#include <optional>
#include <string>

namespace tvdispo::testing {

// The bytes of the workbook at `path` rebuilt with `edits`: a part mapped to
// content is replaced (or added), a part mapped to nullopt is left out.
std::string workbook_rebuilt(const std::string& path,
                             const std::map<std::string, std::optional<std::string>>& edits);

// Writes workbook_rebuilt(path, edits) over `path`.
void workbook_rebuild(const std::string& path,
                      const std::map<std::string, std::optional<std::string>>& edits);

// `sheet_xml` with the <c> element of `reference` (as libxlsxwriter writes it,
// r="B4") replaced by `cell_xml`. Throws std::runtime_error when the sheet has
// no such cell.
std::string cell_replaced(const std::string& sheet_xml, const std::string& reference,
                          const std::string& cell_xml);

// The <c> element of `reference` in `sheet_xml`, as cell_replaced finds it.
std::string cell_element(const std::string& sheet_xml, const std::string& reference);

// The cell element `element` (as cell_element gives it) with its attribute
// `name` set to `value`: replaced where it stands, else added at the end of
// its start tag.
std::string with_attribute(const std::string& element, const std::string& name,
                           const std::string& value);

// The cell element `element` with the text of its <v> set to `text`.
std::string with_stored_value(const std::string& element, const std::string& text);

// The content of the part `part` of the workbook at `path`.
std::string workbook_part(const std::string& path, const std::string& part);

// Adds 20,000 rows of notes (a number and a text each, rows 200 on) to the
// first sheet of the workbook at `path`, so that copying, saving or
// converting it takes long enough for a test to stop the run in the middle.
void workbook_enlarge_first_sheet(const std::string& path);

}  // namespace tvdispo::testing
