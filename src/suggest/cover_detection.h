#pragma once
// Finding the campaign information on a plan's cover page: the client, brand
// and campaign cells and the two dates by their labels (or, without labels,
// by the kinds of the values), and the spot list by its header or by its rows
// of name and duration.

#include <optional>
#include <vector>

#include "cells/calendar.h"
#include "cells/value.h"
#include "suggest/sheet_snapshot.h"
#include "suggest/suggestion.h"

namespace tvdispo {

struct cover_reading {
    std::vector<draft_key> keys;  // keys of general, in the order of config.md
    std::vector<draft_gap> gaps;
    std::int64_t spot_rows = 0;     // rows of the spot list
    std::vector<value> row_labels;  // the labels beside the spot names, when a column holds them
    std::optional<calendar_date> start;
    std::optional<calendar_date> end;
};

// Reads the cover page `cover`.
cover_reading detect_cover(const sheet_snapshot& cover);

// How many cover labels (client, brand, campaign, start, end) the sheet
// holds: a cheap test of which sheet is the cover page.
int cover_label_count(const sheet_snapshot& s);

}  // namespace tvdispo
