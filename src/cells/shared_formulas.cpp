#include "cells/shared_formulas.h"

#include <algorithm>
#include <string>

#include "cells/cell_coordinates.h"
#include "cells/format_limits.h"
#include "cells/formula_references.h"
#include "cells/xml_part.h"

namespace tvdispo::detail {

namespace {

// True for a formula element of a shared formula (t="shared").
bool is_shared(const pugi::xml_node& formula) {
    return std::string_view(formula.attribute("t").value()) == "shared";
}

// The group's cells lie inside the anchor's ref; where it cannot be read,
// the whole sheet is searched.
cell_range group_range(const pugi::xml_node& formula) {
    std::optional<cell_range> range = parse_cell_range(formula.attribute("ref").value());
    if (range)
        return *range;
    return {{1, 1}, {last_row_of_format, last_column_of_format}};
}

// A member's <f> becomes a formula of its own: the text moved, the group's
// attributes gone.
void give_own_formula(pugi::xml_node member, const std::string& text) {
    member.remove_attribute("t");
    member.remove_attribute("si");
    member.remove_attribute("ref");
    while (member.first_child())
        member.remove_child(member.first_child());
    member.append_child(pugi::node_pcdata).set_value(text.c_str());
}

}  // namespace

void shared_formula_release(sheet_xml& sheet, const pugi::xml_node& formula, std::int64_t row,
                            std::int64_t column) {
    std::string text = formula.text().get();
    if (!is_shared(formula) || text.empty() || !formula.attribute("si"))
        return;
    std::string_view group = formula.attribute("si").value();
    cell_range range = group_range(formula);
    for (auto each_row = sheet.rows.lower_bound(range.first.row);
         each_row != sheet.rows.end() && each_row->first <= range.last.row; ++each_row) {
        const auto& cells = each_row->second.cells;
        auto each =
            std::lower_bound(cells.begin(), cells.end(), range.first.column,
                             [](const auto& entry, std::int64_t c) { return entry.first < c; });
        for (; each != cells.end() && each->first <= range.last.column; ++each) {
            pugi::xml_node member = xml_child(each->second, "f");
            if (!member || member == formula || !is_shared(member) ||
                std::string_view(member.attribute("si").value()) != group) {
                continue;
            }
            give_own_formula(member,
                             formula_shift(text, each_row->first - row, each->first - column));
        }
    }
}

}  // namespace tvdispo::detail
