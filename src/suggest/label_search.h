#pragma once
// Label cells and the cells they label, the way plans and forms lay them out:
// the value to the right of its label, or below it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cells/value.h"
#include "suggest/label_words.h"
#include "suggest/sheet_snapshot.h"

namespace tvdispo {

struct labelled_cell {
    std::int64_t label_row = 0;
    std::int64_t label_column = 0;
    std::int64_t row = 0;  // the labelled value's cell
    std::int64_t column = 0;
    bool adjacent = true;      // right beside its label (or right below it)
    bool placeholder = false;  // a form's target cell holds a text to be written over
    std::string evidence;      // "cell B3 'Acme' right of 'Client:' (A3)"
};

// The cells of `s` that label `field`, rows top-down.
std::vector<const snapshot_cell*> label_cells(const sheet_snapshot& s, label_field field);

// For each label of `field`: the first filled cell to its right (up to three
// columns on, stopping at the first filled one), or else the cell below it,
// when that value is no label itself and `accept` takes it.
std::vector<labelled_cell> labelled_values(const sheet_snapshot& s, label_field field,
                                           const std::function<bool(const value&)>& accept);

// For each label of `field` on a blank form: the cell right of it, which the
// run will fill (it may hold a placeholder; it must not hold another label).
std::vector<labelled_cell> labelled_targets(const sheet_snapshot& s, label_field field);

}  // namespace tvdispo
