// Reading cells through their handles: values, dates, styles and fills, and
// the stored cells that scans may limit themselves to.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "cells/cell_coordinates.h"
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

// Columns from `first` to `last` of one row, or of every row of a band.
struct column_run {
    std::int64_t first;
    std::int64_t last;
    bool operator==(const column_run&) const = default;
};

// The stretches of columns from `first` to `last` that a column style
// formats, as sheet_xml_position_style finds them: a column belongs to the
// last <col> range that starts at or before it, and is formatted only when
// that range reaches it.
std::vector<column_run> column_style_runs(const detail::sheet_xml& xml, std::int64_t first,
                                          std::int64_t last) {
    std::vector<column_run> runs;
    const std::vector<detail::column_style>& styles = xml.column_styles;
    for (std::size_t index = 0; index < styles.size(); ++index) {
        std::int64_t governed_last =
            index + 1 < styles.size() ? styles[index + 1].first - 1 : last_column_of_format;
        std::int64_t run_first = std::max(styles[index].first, first);
        std::int64_t run_last = std::min({styles[index].last, governed_last, last});
        if (run_first <= run_last)
            runs.push_back({run_first, run_last});
    }
    return runs;
}

// The parts of `runs` that hold none of a row's `cells` (ascending columns).
std::vector<column_run> runs_without_cells(
    const std::vector<column_run>& runs,
    const std::vector<std::pair<std::int64_t, pugi::xml_node>>& cells) {
    std::vector<column_run> free;
    auto next_cell = cells.begin();
    for (const column_run& run : runs) {
        std::int64_t from = run.first;
        next_cell = std::lower_bound(
            next_cell, cells.end(), from,
            [](const auto& entry, std::int64_t column) { return entry.first < column; });
        for (; next_cell != cells.end() && next_cell->first <= run.last; ++next_cell) {
            if (next_cell->first > from)
                free.push_back({from, next_cell->first - 1});
            from = next_cell->first + 1;
        }
        if (from <= run.last)
            free.push_back({from, run.last});
    }
    return free;
}

// Collects the areas row group by row group, top-down; a group that follows
// the last one directly and reads alike (the same runs, formatted by the same
// row style or by the columns alone) lengthens its areas instead.
struct area_collector {
    std::vector<cell_area> areas;
    std::size_t open_from = 0;  // the areas of the last group
    std::int64_t open_last_row = -1;
    std::optional<int> open_row_style;
    std::vector<column_run> open_runs;

    void add(std::int64_t row_first, std::int64_t row_last, std::optional<int> row_style,
             std::vector<column_run> runs) {
        if (!runs.empty() && row_first == open_last_row + 1 && row_style == open_row_style &&
            runs == open_runs) {
            for (std::size_t index = open_from; index < areas.size(); ++index)
                areas[index].row_last = row_last;
        } else {
            open_from = areas.size();
            for (const column_run& run : runs)
                areas.push_back({row_first, row_last, run.first, run.last});
            open_row_style = row_style;
            open_runs = std::move(runs);
        }
        open_last_row = row_last;
    }
};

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

std::string column_letters(std::int64_t column) {
    return detail::letters_of_column(column);
}

std::string cell_name(std::int64_t row, std::int64_t column) {
    return detail::cell_reference(row, column);
}

std::string cell_coordinate(const cell& c) {
    return detail::cell_reference(c.row(), c.column());
}

std::string fill_color_text(const cell& c) {
    const detail::styles& table = c.on().book().style_table;
    return detail::styles_format(table, shown_style(c), c.on().book().path).fill_color;
}

// Fills are stored as written; any case of the hex digits counts.
bool is_argb(const std::string& text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

namespace {

// Calls visit(row, column, element) for each stored cell of `area`, row by
// row and left to right, as the sheet's index holds them.
template <typename Visit>
void visit_stored_cells(const detail::sheet_xml& xml, const cell_area& area, Visit visit) {
    for (auto row = xml.rows.lower_bound(area.row_first);
         row != xml.rows.end() && row->first <= area.row_last; ++row) {
        const auto& cells = row->second.cells;
        auto each = std::lower_bound(
            cells.begin(), cells.end(), area.column_first,
            [](const auto& entry, std::int64_t column) { return entry.first < column; });
        for (; each != cells.end() && each->first <= area.column_last; ++each)
            visit(row->first, each->first, each->second);
    }
}

}  // namespace

std::vector<cell> stored_cells(const sheet& ws, const cell_area& area) {
    std::vector<cell> found;
    visit_stored_cells(detail::workbook_sheet_xml(ws.book(), ws.position()), area,
                       [&](std::int64_t row, std::int64_t column, const auto&) {
                           found.emplace_back(ws, row, column);
                       });
    return found;
}

std::vector<int> stored_cell_styles(const sheet& ws, const cell_area& area) {
    detail::sheet_xml& xml = detail::workbook_sheet_xml(ws.book(), ws.position());
    detail::cell_source source = detail::workbook_cell_source(ws.book(), ws.position());
    // A style text read sound gives the same index wherever it stands.
    std::unordered_map<std::string_view, int> known;
    std::vector<int> styles;
    visit_stored_cells(xml, area, [&](std::int64_t row, std::int64_t column, const auto& element) {
        std::string_view text = element.attribute("s").value();
        auto found = known.find(text);
        if (found == known.end())
            found =
                known.emplace(text, detail::cell_read_style(source, element, row, column)).first;
        styles.push_back(found->second);
    });
    return styles;
}

// Rows the sheet stores nothing for (or only a height) read by their columns
// alone, so they are taken as bands between the rows that hold cells or a
// row format.
std::vector<cell_area> formatted_empty_areas(const sheet& ws, const cell_area& area) {
    detail::sheet_xml& xml = detail::workbook_sheet_xml(ws.book(), ws.position());
    const std::vector<column_run> styled =
        column_style_runs(xml, area.column_first, area.column_last);
    const std::vector<column_run> whole_row = {{area.column_first, area.column_last}};
    area_collector collector;
    std::int64_t band_first = area.row_first;
    for (auto row = xml.rows.lower_bound(area.row_first);
         row != xml.rows.end() && row->first <= area.row_last; ++row) {
        std::optional<int> row_style = detail::sheet_xml_row_style(row->second);
        if (!row_style && row->second.cells.empty())
            continue;
        if (band_first < row->first)
            collector.add(band_first, row->first - 1, std::nullopt, styled);
        collector.add(row->first, row->first, row_style,
                      runs_without_cells(row_style ? whole_row : styled, row->second.cells));
        band_first = row->first + 1;
    }
    if (band_first <= area.row_last)
        collector.add(band_first, area.row_last, std::nullopt, styled);
    return collector.areas;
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
