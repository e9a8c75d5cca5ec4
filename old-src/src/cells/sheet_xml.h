#pragma once
// A parsed worksheet part (internal to the workbook layer): the pugixml
// document and an ordered index from position to <c> element, built in one
// walk over the rows, so that no lookup scans XML.
//
// Rows and cells without an r attribute follow the previous one. A cell's own
// reference decides its position. Rows or cells stored out of order, twice,
// or under another row's element are indexed where their reference puts them
// (a later duplicate wins) and put in order before the part is written back.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace tvdispo::detail {

struct sheet_row {
    pugi::xml_node node;                                         // the <row> element
    std::vector<std::pair<std::int64_t, pugi::xml_node>> cells;  // by column, ascending
};

// The style that a <col> element gives its columns.
struct column_style {
    std::int64_t first = 0;
    std::int64_t last = 0;
    int style = 0;
};

struct sheet_xml {
    pugi::xml_document document;
    pugi::xml_node sheet_data;                // <sheetData>; null when the part has none
    std::string prefix;                       // namespace prefix of its elements ("x:" or "")
    std::map<std::int64_t, sheet_row> rows;   // by row number
    std::vector<column_style> column_styles;  // ascending, not overlapping
    bool out_of_order = false;                // the file's rows or cells need reordering
    std::int64_t added_row_first = 0;         // bounding box of inserted cells; 0 when none
    std::int64_t added_row_last = 0;
    std::int64_t added_column_first = 0;
    std::int64_t added_column_last = 0;
    // The row entry that the last lookup found (rows are never removed, so
    // it stays valid): readers go down a sheet row by row, so the next lookup
    // mostly wants that row or the next one.
    mutable std::map<std::int64_t, sheet_row>::const_iterator recent_row;
    mutable bool recent_row_set = false;
};

// Parses a worksheet part and indexes its cells. Fatal error naming `where`
// (file, sheet and part) on malformed XML, and naming the reference for a row
// or cell reference that is unreadable or outside A1:XFD1048576.
std::unique_ptr<sheet_xml> sheet_xml_parse(std::string_view xml, const std::string& where);

// The entry of `row`, or of the first row after it (rows.lower_bound), found
// in a step or two when the lookups go down the sheet.
std::map<std::int64_t, sheet_row>::const_iterator sheet_xml_row_from(const sheet_xml& sheet,
                                                                     std::int64_t row);

// The <c> element at a position; a null node when the sheet stores none.
pugi::xml_node sheet_xml_find_cell(const sheet_xml& sheet, std::int64_t row, std::int64_t column);

// The <c> element at a position, inserted (with its <row> when needed) in row
// and column order when the sheet stores none.
pugi::xml_node sheet_xml_insert_cell(sheet_xml& sheet, std::int64_t row, std::int64_t column);

// The style that a <row> element gives its positions without a <c> element:
// its s attribute when it carries a custom format; nullopt otherwise.
std::optional<int> sheet_xml_row_style(const sheet_row& row);

// The style a position without a <c> element shows: its row's when the row
// carries a custom format, else its column's, else 0.
int sheet_xml_position_style(const sheet_xml& sheet, std::int64_t row, std::int64_t column);

// The part's XML with rows and cells in order and the dimension widened to
// cover inserted cells.
std::string sheet_xml_serialize(sheet_xml& sheet);

}  // namespace tvdispo::detail
