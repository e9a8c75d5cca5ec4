#pragma once
// A likely mistake in a profile's avoided cells that a run passes over: a
// color_to_avoid or a style of style_ids_to_avoid that no cell of the form
// has, so that the cells meant to stay free (sold out, closed) are booked.

#include <cstdint>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "record/run_record.h"

namespace tvdispo {

// Looks at the cells of the station's sheet `ws` from the first programme
// row `row_start` down, stored or formatted from their row or column. One
// item when color_to_avoid, an 8-digit ARGB text, is the fill of none of them
// (naming a fill that differs from it in letter case alone), and one for each
// entry of style_ids_to_avoid that is the style of none. `form` is the output
// file's name as the planner knows it. Settings of another kind are left to
// the placement and the configuration's own items.
std::vector<attention_item> avoided_cells_attention(const sheet& ws, std::int64_t row_start,
                                                    const config_section& d_conf,
                                                    const std::string& form);

}  // namespace tvdispo
