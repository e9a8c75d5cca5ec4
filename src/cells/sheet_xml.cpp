#include "cells/sheet_xml.h"

#include <algorithm>
#include <set>

#include "cells/cell_coordinates.h"
#include "cells/decimal_text.h"
#include "cells/format_limits.h"
#include "cells/xml_part.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

// True for an element of local name `name`.
bool is_element(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && xml_local_name(node) == name;
}

// Refuses a sheet whose row or cell reference cannot be read or lies outside
// the grid of the format.
[[noreturn]] void refuse_row(const std::string& where, std::string_view reference) {
    throw fatal_error(where + ": row reference \"" + std::string(reference) +
                      "\" is unreadable or outside rows 1 to 1048576");
}

[[noreturn]] void refuse_cell(const std::string& where, std::string_view reference) {
    throw fatal_error(where + ": cell reference \"" + std::string(reference) +
                      "\" is unreadable or outside A1:XFD1048576");
}

// A row's number: its r attribute, or the one after the previous row.
std::int64_t row_number_of(const pugi::xml_node& row, std::int64_t previous,
                           const std::string& where) {
    pugi::xml_attribute reference = row.attribute("r");
    if (!reference) {
        if (previous >= last_row_of_format)
            refuse_row(where, "(implicit, after row 1048576)");
        return previous + 1;
    }
    std::optional<std::int64_t> number = row_from_digits(reference.value());
    if (!number)
        refuse_row(where, reference.value());
    return *number;
}

// True for a <c> element, prefixed or not. Sheets hold far more cells than
// anything else, and most are written <c> without a prefix: that name is
// told at once.
bool is_cell_element(const pugi::xml_node& node) {
    const char* name = node.name();
    if (name[0] == 'c' && name[1] == '\0')
        return node.type() == pugi::node_element;
    return is_element(node, "c");
}

// The r attribute of a cell, which writers put first.
pugi::xml_attribute cell_reference_attribute(const pugi::xml_node& cell) {
    pugi::xml_attribute first = cell.first_attribute();
    const char* name = first.name();
    if (name[0] == 'r' && name[1] == '\0')
        return first;
    return cell.attribute("r");
}

// A cell's position: its r attribute, or the column after the previous cell.
cell_position cell_position_of(const pugi::xml_node& cell, const cell_position& previous,
                               const std::string& where) {
    pugi::xml_attribute reference = cell_reference_attribute(cell);
    if (!reference) {
        if (previous.column >= last_column_of_format) {
            refuse_cell(where,
                        "(implicit, after column XFD of row " + std::to_string(previous.row) + ")");
        }
        return {previous.row, previous.column + 1};
    }
    std::optional<cell_position> position = parse_cell_reference(reference.value());
    if (!position)
        refuse_cell(where, reference.value());
    return *position;
}

// The walk's state: which rows received cells out of column order.
struct index_walk {
    sheet_xml& sheet;
    const std::string& where;
    std::set<std::int64_t> rows_to_sort;
};

void index_cell(index_walk& walk, sheet_row& entry, const pugi::xml_node& cell,
                const cell_position& position) {
    if (!entry.cells.empty() && entry.cells.back().first >= position.column) {
        walk.rows_to_sort.insert(position.row);
        walk.sheet.out_of_order = true;
    }
    entry.cells.emplace_back(position.column, cell);
}

// Indexes the cells of one <row>; a repeated row or a cell that names another
// row marks the sheet out of order.
void index_row(index_walk& walk, const pugi::xml_node& row, std::int64_t number) {
    auto [entry, made] = walk.sheet.rows.try_emplace(number);
    if (!made && entry->second.node)
        walk.sheet.out_of_order = true;  // a second <row> of one number
    if (!entry->second.node)
        entry->second.node = row;
    cell_position previous{number, 0};
    std::size_t children = 0;
    for (pugi::xml_node child = row.first_child(); child; child = child.next_sibling())
        ++children;
    entry->second.cells.reserve(entry->second.cells.size() + children);
    for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
        if (!is_cell_element(cell))
            continue;
        cell_position position = cell_position_of(cell, previous, walk.where);
        if (position.row == number) {
            index_cell(walk, entry->second, cell, position);
        } else {
            walk.sheet.out_of_order = true;  // a cell whose reference names another row
            index_cell(walk, walk.sheet.rows[position.row], cell, position);
        }
        previous = position;
    }
}

// Puts the cells of a row in column order; of two cells at one position the
// later one in the file stays, as readers commonly take it.
void sort_row(sheet_row& entry) {
    std::stable_sort(entry.cells.begin(), entry.cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::int64_t, pugi::xml_node>> kept;
    for (std::size_t i = 0; i < entry.cells.size(); ++i) {
        if (i + 1 < entry.cells.size() && entry.cells[i + 1].first == entry.cells[i].first) {
            pugi::xml_node dropped = entry.cells[i].second;
            dropped.parent().remove_child(dropped);
        } else {
            kept.push_back(entry.cells[i]);
        }
    }
    entry.cells = std::move(kept);
}

// A new <row r="number"> before `before` (at the end when it is null).
pugi::xml_node new_row_element(sheet_xml& sheet, std::int64_t number, pugi::xml_node before) {
    pugi::xml_node row = before ? sheet.sheet_data.insert_child_before(pugi::node_element, before)
                                : sheet.sheet_data.append_child(pugi::node_element);
    row.set_name((sheet.prefix + "row").c_str());
    row.append_attribute("r").set_value(std::to_string(number).c_str());
    return row;
}

// Cells whose reference names a row without an element of its own get one;
// put_in_order moves them there before writing.
void give_rows_elements(sheet_xml& sheet) {
    for (auto& [number, entry] : sheet.rows) {
        if (!entry.node)
            entry.node = new_row_element(sheet, number, pugi::xml_node());
    }
}

// Indexes every row and cell of the sheet once, so that no lookup scans XML.
void index_sheet(sheet_xml& sheet, const std::string& where) {
    index_walk walk{sheet, where, {}};
    std::int64_t previous_row = 0;
    for (pugi::xml_node row = sheet.sheet_data.first_child(); row; row = row.next_sibling()) {
        if (!is_element(row, "row"))
            continue;
        std::int64_t number = row_number_of(row, previous_row, where);
        if (number <= previous_row)
            sheet.out_of_order = true;
        index_row(walk, row, number);
        previous_row = number;
    }
    for (std::int64_t number : walk.rows_to_sort)
        sort_row(sheet.rows[number]);
    give_rows_elements(sheet);
}

// Column styles are formatting hints: a <col> that cannot be read is passed over.
void index_column_styles(sheet_xml& sheet) {
    pugi::xml_node columns = xml_child(sheet.document.document_element(), "cols");
    for (pugi::xml_node column : columns.children()) {
        if (!is_element(column, "col") || !column.attribute("style"))
            continue;
        auto first = decimal_whole(column.attribute("min").value(), last_column_of_format);
        auto last = decimal_whole(column.attribute("max").value(), last_column_of_format);
        auto style = decimal_whole(column.attribute("style").value(), INT32_MAX);
        if (!first || !last || !style || *first > *last)
            continue;
        sheet.column_styles.push_back({*first, *last, static_cast<int>(*style)});
    }
    std::sort(sheet.column_styles.begin(), sheet.column_styles.end(),
              [](const column_style& a, const column_style& b) { return a.first < b.first; });
}

// A <sheetData> for a part that lacks one, where the schema puts it: after
// the sheet's properties, dimension, views, format and columns.
pugi::xml_node add_sheet_data(sheet_xml& sheet) {
    pugi::xml_node root = sheet.document.document_element();
    pugi::xml_node after;
    for (pugi::xml_node child : root.children()) {
        std::string_view name = xml_local_name(child);
        if (name == "sheetPr" || name == "dimension" || name == "sheetViews" ||
            name == "sheetFormatPr" || name == "cols") {
            after = child;
        }
    }
    pugi::xml_node data = after ? root.insert_child_after(pugi::node_element, after)
                                : root.prepend_child(pugi::node_element);
    data.set_name((sheet.prefix + "sheetData").c_str());
    sheet.sheet_data = data;
    return data;
}

// Widens a row's spans hint ("1:9") to a new column; drops a hint it cannot read.
void widen_spans(pugi::xml_node row, std::int64_t column) {
    pugi::xml_attribute spans = row.attribute("spans");
    if (!spans)
        return;
    std::string_view text = spans.value();
    std::size_t colon = text.find(':');
    auto first = decimal_whole(text.substr(0, colon), last_column_of_format);
    auto last = colon == std::string_view::npos
                    ? std::nullopt
                    : decimal_whole(text.substr(colon + 1), last_column_of_format);
    if (!first || !last) {
        row.remove_attribute(spans);
        return;
    }
    std::string widened =
        std::to_string(std::min(*first, column)) + ":" + std::to_string(std::max(*last, column));
    spans.set_value(widened.c_str());
}

// Widens the area of added cells, from which the sheet's dimension grows.
void note_added(sheet_xml& sheet, std::int64_t row, std::int64_t column) {
    if (sheet.added_row_first == 0) {
        sheet.added_row_first = sheet.added_row_last = row;
        sheet.added_column_first = sheet.added_column_last = column;
        return;
    }
    sheet.added_row_first = std::min(sheet.added_row_first, row);
    sheet.added_row_last = std::max(sheet.added_row_last, row);
    sheet.added_column_first = std::min(sheet.added_column_first, column);
    sheet.added_column_last = std::max(sheet.added_column_last, column);
}

// The indexed row `row`, made in its place in order when the sheet has none.
sheet_row& row_for_insertion(sheet_xml& sheet, std::int64_t row) {
    auto next = sheet.rows.lower_bound(row);
    if (next != sheet.rows.end() && next->first == row)
        return next->second;
    if (!sheet.sheet_data)
        add_sheet_data(sheet);
    pugi::xml_node before = next == sheet.rows.end() ? pugi::xml_node() : next->second.node;
    auto made = sheet.rows.emplace_hint(next, row, sheet_row{});
    made->second.node = new_row_element(sheet, row, before);
    return made->second;
}

// The comments, processing instructions and text right before `node`, or
// at the end of `parent` when `node` is null. A note stands before the row
// or cell it is about, so it moves with it.
std::vector<pugi::xml_node> notes_before(const pugi::xml_node& parent, const pugi::xml_node& node) {
    std::vector<pugi::xml_node> notes;
    pugi::xml_node before = node ? node.previous_sibling() : parent.last_child();
    for (; before && before.type() != pugi::node_element; before = before.previous_sibling())
        notes.push_back(before);
    std::reverse(notes.begin(), notes.end());
    return notes;
}

// Moves `nodes`, in their order, to the end of `parent`: before `end` when
// it is not null, else last.
void move_to_end(pugi::xml_node parent, const std::vector<pugi::xml_node>& nodes,
                 const pugi::xml_node& end) {
    for (const pugi::xml_node& node : nodes) {
        if (end) {
            parent.insert_move_before(node, end);
        } else {
            parent.append_move(node);
        }
    }
}

// Moves `node` with the notes before it to the end of `parent` (before `end`).
void move_with_notes(pugi::xml_node parent, const pugi::xml_node& node, const pugi::xml_node& end) {
    std::vector<pugi::xml_node> moved = notes_before(node.parent(), node);
    moved.push_back(node);
    move_to_end(parent, moved, end);
}

// The cells of a row in column order, before its extLst, with their notes;
// the notes after its last cell stay after it.
void put_cells_in_order(sheet_row& entry, std::int64_t number) {
    pugi::xml_node extension = xml_child(entry.node, "extLst");
    std::vector<pugi::xml_node> cells_end = notes_before(entry.node, extension);
    for (auto& [column, cell] : entry.cells) {
        move_with_notes(entry.node, cell, extension);
        if (!cell.attribute("r"))
            cell.prepend_attribute("r");
        cell.attribute("r").set_value(cell_reference(number, column).c_str());
    }
    move_to_end(entry.node, cells_end, extension);
}

// Rows in row order, cells of each row in column order and inside their own
// row element, every one with its reference written out (implicit numbering
// would change with the order) and its notes before it; emptied duplicate
// row elements go.
void put_in_order(sheet_xml& sheet) {
    std::set<pugi::xml_node> kept;
    std::vector<pugi::xml_node> rows_end = notes_before(sheet.sheet_data, pugi::xml_node());
    for (auto& [number, entry] : sheet.rows) {
        move_with_notes(sheet.sheet_data, entry.node, pugi::xml_node());
        if (!entry.node.attribute("r"))
            entry.node.append_attribute("r");
        entry.node.attribute("r").set_value(std::to_string(number).c_str());
        put_cells_in_order(entry, number);
        kept.insert(entry.node);
    }
    move_to_end(sheet.sheet_data, rows_end, pugi::xml_node());
    for (pugi::xml_node child = sheet.sheet_data.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (is_element(child, "row") && !kept.count(child))
            sheet.sheet_data.remove_child(child);
        child = next;
    }
    sheet.out_of_order = false;
}

// The dimension element covers the sheet's used range; inserted cells widen it.
void widen_dimension(sheet_xml& sheet) {
    if (sheet.added_row_first == 0)
        return;
    pugi::xml_node dimension = xml_child(sheet.document.document_element(), "dimension");
    if (!dimension)
        return;
    cell_range range{{sheet.added_row_first, sheet.added_column_first},
                     {sheet.added_row_last, sheet.added_column_last}};
    if (std::optional<cell_range> stored = parse_cell_range(dimension.attribute("ref").value())) {
        range.first = {std::min(range.first.row, stored->first.row),
                       std::min(range.first.column, stored->first.column)};
        range.last = {std::max(range.last.row, stored->last.row),
                      std::max(range.last.column, stored->last.column)};
    }
    std::string reference = cell_reference(range.first.row, range.first.column);
    if (range.first.row != range.last.row || range.first.column != range.last.column) {
        reference += ':';
        reference += cell_reference(range.last.row, range.last.column);
    }
    if (!dimension.attribute("ref"))
        dimension.append_attribute("ref");
    dimension.attribute("ref").set_value(reference.c_str());
}

}  // namespace

std::unique_ptr<sheet_xml> sheet_xml_parse(std::string_view xml, const std::string& where) {
    auto sheet = std::make_unique<sheet_xml>();
    xml_part_parse(sheet->document, xml, where);
    pugi::xml_node root = sheet->document.document_element();
    sheet->sheet_data = xml_child(root, "sheetData");
    sheet->prefix = xml_prefix(root.name());
    index_sheet(*sheet, where);
    index_column_styles(*sheet);
    return sheet;
}

std::map<std::int64_t, sheet_row>::const_iterator sheet_xml_row_from(const sheet_xml& sheet,
                                                                     std::int64_t row) {
    auto found = sheet.rows.end();
    if (sheet.recent_row_set && sheet.recent_row->first <= row) {
        // Entries between the last one found and the wanted row are below it.
        auto next = sheet.recent_row;
        for (int step = 0; step < 2 && next != sheet.rows.end() && next->first < row; ++step)
            ++next;
        if (next == sheet.rows.end() || next->first >= row)
            found = next;
    }
    if (found == sheet.rows.end())
        found = sheet.rows.lower_bound(row);
    if (found != sheet.rows.end()) {
        sheet.recent_row = found;
        sheet.recent_row_set = true;
    }
    return found;
}

pugi::xml_node sheet_xml_find_cell(const sheet_xml& sheet, std::int64_t row, std::int64_t column) {
    auto found = sheet_xml_row_from(sheet, row);
    if (found == sheet.rows.end() || found->first != row)
        return {};
    const auto& cells = found->second.cells;
    auto place =
        std::lower_bound(cells.begin(), cells.end(), column,
                         [](const auto& entry, std::int64_t c) { return entry.first < c; });
    if (place == cells.end() || place->first != column)
        return {};
    return place->second;
}

pugi::xml_node sheet_xml_insert_cell(sheet_xml& sheet, std::int64_t row, std::int64_t column) {
    sheet_row& entry = row_for_insertion(sheet, row);
    auto& cells = entry.cells;
    auto next = std::lower_bound(cells.begin(), cells.end(), column,
                                 [](const auto& cell, std::int64_t c) { return cell.first < c; });
    if (next != cells.end() && next->first == column)
        return next->second;
    pugi::xml_node made;
    if (next != cells.end()) {
        made = entry.node.insert_child_before(pugi::node_element, next->second);
    } else if (!cells.empty()) {
        made = entry.node.insert_child_after(pugi::node_element, cells.back().second);
    } else {
        made = entry.node.prepend_child(pugi::node_element);
    }
    made.set_name((sheet.prefix + "c").c_str());
    made.append_attribute("r").set_value(cell_reference(row, column).c_str());
    cells.insert(next, {column, made});
    widen_spans(entry.node, column);
    note_added(sheet, row, column);
    return made;
}

std::optional<int> sheet_xml_row_style(const sheet_row& row) {
    std::string_view custom = row.node.attribute("customFormat").value();
    if (custom != "1" && custom != "true")
        return std::nullopt;
    if (auto style = decimal_whole(row.node.attribute("s").value(), INT32_MAX)) {
        return static_cast<int>(*style);
    }
    return std::nullopt;
}

int sheet_xml_position_style(const sheet_xml& sheet, std::int64_t row, std::int64_t column) {
    auto found = sheet_xml_row_from(sheet, row);
    if (found != sheet.rows.end() && found->first == row) {
        if (std::optional<int> style = sheet_xml_row_style(found->second))
            return *style;
    }
    auto after =
        std::upper_bound(sheet.column_styles.begin(), sheet.column_styles.end(), column,
                         [](std::int64_t c, const column_style& range) { return c < range.first; });
    if (after == sheet.column_styles.begin())
        return 0;
    const column_style& range = *(after - 1);
    return column <= range.last ? range.style : 0;
}

std::string sheet_xml_serialize(sheet_xml& sheet) {
    if (sheet.out_of_order)
        put_in_order(sheet);
    widen_dimension(sheet);
    return xml_part_serialize(sheet.document);
}

}  // namespace tvdispo::detail
