// Reading cells through their handles: values, dates, styles and fills, and
// the stored cells that scans may limit themselves to.
#include <algorithm>

#include "cells/workbook.h"
#include "cells/workbook_data.h"

namespace tvdispo {

namespace {

// The parsed sheet that holds the cell.
detail::sheet_xml& sheet_of(const cell& c) {
    return detail::workbook_sheet_xml(c.on().book(), c.on().position());
}

// The style a cell shows: its own when stored, else its row's or column's.
int shown_style(const cell& c) {
    detail::sheet_xml& xml = sheet_of(c);
    detail::cell_source source = detail::workbook_cell_source(c.on().book(), c.on().position());
    pugi::xml_node stored = detail::sheet_xml_find_cell(xml, c.row(), c.column());
    if (stored)
        return detail::cell_read_style(source, stored, c.row(), c.column());
    int style = detail::sheet_xml_position_style(xml, c.row(), c.column());
    detail::cell_style_format(source, style, c.row(), c.column());
    return style;
}

}  // namespace

value cell_value(const cell& c) {
    detail::sheet_xml& xml = sheet_of(c);
    pugi::xml_node stored = detail::sheet_xml_find_cell(xml, c.row(), c.column());
    if (!stored)
        return make_empty();
    detail::cell_source source = detail::workbook_cell_source(c.on().book(), c.on().position());
    return detail::cell_read_value(source, stored, c.row(), c.column());
}

bool holds_date(const cell& c) {
    return cell_value(c).kind == value_kind::date;
}

int style_index(const cell& c) {
    return shown_style(c);
}

std::string fill_color_text(const cell& c) {
    const detail::styles& table = c.on().book().style_table;
    return detail::styles_format(table, shown_style(c), c.on().book().path).fill_color;
}

std::vector<cell> stored_cells(const sheet& ws, const cell_area& area) {
    detail::sheet_xml& xml = detail::workbook_sheet_xml(ws.book(), ws.position());
    std::vector<cell> found;
    for (auto row = xml.rows.lower_bound(area.row_first);
         row != xml.rows.end() && row->first <= area.row_last; ++row) {
        const auto& cells = row->second.cells;
        auto each = std::lower_bound(
            cells.begin(), cells.end(), area.column_first,
            [](const auto& entry, std::int64_t column) { return entry.first < column; });
        for (; each != cells.end() && each->first <= area.column_last; ++each) {
            found.emplace_back(ws, row->first, each->first);
        }
    }
    return found;
}

std::int64_t last_stored_row(const sheet& ws) {
    detail::sheet_xml& xml = detail::workbook_sheet_xml(ws.book(), ws.position());
    for (auto row = xml.rows.rbegin(); row != xml.rows.rend(); ++row) {
        if (!row->second.cells.empty() || detail::sheet_xml_row_style(row->second))
            return row->first;
    }
    return 0;
}

std::int64_t next_stored_row(const sheet& ws, std::int64_t row) {
    detail::sheet_xml& xml = detail::workbook_sheet_xml(ws.book(), ws.position());
    for (auto each = detail::sheet_xml_row_from(xml, row); each != xml.rows.end(); ++each) {
        if (!each->second.cells.empty() || detail::sheet_xml_row_style(each->second))
            return each->first;
    }
    return 0;
}

}  // namespace tvdispo
