#include "suggest/sheet_snapshot.h"

#include "suggest/cell_kinds.h"

namespace tvdispo {

namespace {

// One number per cell of the format, ordered row by row, for the snapshot's index.
std::int64_t position_key(std::int64_t row, std::int64_t column) {
    return row * (last_column_of_format + 1) + column;
}

}  // namespace

sheet_snapshot snapshot_sheet(const sheet& ws, bool with_formats) {
    sheet_snapshot s;
    s.name = sheet_title(ws);
    s.position = ws.position();
    s.last_row = last_stored_row(ws);
    if (s.last_row == 0)
        return s;
    cell_area whole{1, s.last_row, 1, last_column_of_format};
    for (const cell& c : stored_cells(ws, whole)) {
        snapshot_cell stored{c.row(), c.column(), cell_value(c), 0, {}};
        if (with_formats) {
            stored.style = style_index(c);
            stored.fill = fill_color_text(c);
        }
        // An empty cell matters only by a fill of its own (an unavailable slot);
        // forms store many empty cells for their borders alone.
        if (is_empty(stored.v) && stored.fill.empty())
            continue;
        s.index[position_key(stored.row, stored.column)] = s.cells.size();
        if (stored.column > s.last_column)
            s.last_column = stored.column;
        s.cells.push_back(std::move(stored));
    }
    if (with_formats) {
        for (const cell_area& area : formatted_empty_areas(ws, whole)) {
            cell first = cell_at(ws, area.row_first, area.column_first);
            s.areas.push_back({area, style_index(first), fill_color_text(first)});
        }
    }
    return s;
}

std::vector<sheet_snapshot> snapshot_workbook(const workbook& wb, bool with_formats) {
    std::vector<sheet_snapshot> sheets;
    for (int position = 0; position < sheet_count(wb); ++position)
        sheets.push_back(snapshot_sheet(sheet_at(wb, position), with_formats));
    return sheets;
}

const value& snapshot_value(const sheet_snapshot& s, std::int64_t row, std::int64_t column) {
    static const value empty;
    auto found = s.index.find(position_key(row, column));
    return found == s.index.end() ? empty : s.cells[found->second].v;
}

snapshot_area snapshot_format(const sheet_snapshot& s, std::int64_t row, std::int64_t column) {
    auto found = s.index.find(position_key(row, column));
    if (found != s.index.end()) {
        const snapshot_cell& c = s.cells[found->second];
        return {{row, row, column, column}, c.style, c.fill};
    }
    for (const snapshot_area& area : s.areas) {
        if (area.area.row_first <= row && row <= area.area.row_last &&
            area.area.column_first <= column && column <= area.area.column_last)
            return area;
    }
    return {{row, row, column, column}, 0, {}};
}

std::string position_name(std::int64_t row, std::int64_t column) {
    return cell_name(row, column);
}

std::string cell_evidence(const sheet_snapshot& s, std::int64_t row, std::int64_t column) {
    const value& v = snapshot_value(s, row, column);
    std::string shown = is_empty(v) ? "(empty)" : quoted_text(cell_text(v));
    return "cell " + position_name(row, column) + " " + shown;
}

}  // namespace tvdispo
