#include "suggest/label_search.h"

#include "suggest/cell_kinds.h"

namespace tvdispo {

std::vector<const snapshot_cell*> label_cells(const sheet_snapshot& s, label_field field) {
    std::vector<const snapshot_cell*> found;
    for (const snapshot_cell& c : s.cells) {
        if (label_means(c.v, field))
            found.push_back(&c);
    }
    return found;
}

std::vector<labelled_cell> labelled_values(const sheet_snapshot& s, label_field field,
                                           const std::function<bool(const value&)>& accept) {
    std::vector<labelled_cell> found;
    for (const snapshot_cell* label : label_cells(s, field)) {
        std::string label_text =
            quoted(label->v) + " (" + position_name(label->row, label->column) + ")";
        bool taken = false;
        for (std::int64_t step = 1; step <= 3 && !taken; ++step) {
            const value& v = snapshot_value(s, label->row, label->column + step);
            if (is_empty(v))
                continue;
            if (is_any_label(v))
                break;  // labels in a row: each one's value stands below it
            if (accept(v)) {
                found.push_back({label->row, label->column, label->row, label->column + step,
                                 step == 1, false,
                                 cell_evidence(s, label->row, label->column + step) + " right of " +
                                     label_text});
            }
            taken = true;  // the first filled cell to the right is the only one looked at
        }
        if (taken)
            continue;
        const value& below = snapshot_value(s, label->row + 1, label->column);
        if (!is_empty(below) && accept(below) && !is_any_label(below)) {
            found.push_back(
                {label->row, label->column, label->row + 1, label->column, true, false,
                 cell_evidence(s, label->row + 1, label->column) + " below " + label_text});
        }
    }
    return found;
}

std::vector<labelled_cell> labelled_targets(const sheet_snapshot& s, label_field field) {
    std::vector<labelled_cell> found;
    for (const snapshot_cell* label : label_cells(s, field)) {
        const value& right = snapshot_value(s, label->row, label->column + 1);
        if (is_any_label(right))
            continue;
        std::string what = is_empty(right) ? "empty cell " : "cell ";
        found.push_back(
            {label->row, label->column, label->row, label->column + 1, true, !is_empty(right),
             what + position_name(label->row, label->column + 1) + " right of " + quoted(label->v) +
                 " (" + position_name(label->row, label->column) + ")"});
    }
    return found;
}

}  // namespace tvdispo
