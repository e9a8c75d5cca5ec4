#pragma once
// Likely mistakes in the plan that a run passes over without a word: cells
// that nearly hold a label, labels just outside the scan area, a campaign
// that starts after it ends, and spots under dates of another month.

#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "record/run_record.h"

namespace tvdispo {

// On one plan sheet of `plan_file`: texts in the scan area that equal a
// label once trimmed or in another case (they are not read), and labels in
// the columns from col_max on or in the rows from row_max on (a bound one too
// small), one item for each side with their count and the first of them.
// Reads spot_labels, row_max, col_min and col_max, which the sheet's reading
// has used already; nothing when spot_labels is absent or not a list.
std::vector<attention_item> plan_sheet_attention(const sheet& ws, const config_section& g_conf,
                                                 const std::string& plan_file);

// From the record: a campaign whose start is after its end, and spots under
// a date outside the campaign month, one item per plan sheet and column.
// Dates of the next month that stand right of every date of the campaign
// month on their plan sheet are the plan running on: no item unless such a
// spot was booked; left of a date of the campaign month, they are a slip.
std::vector<attention_item> campaign_attention(const run_record& record,
                                               const std::string& plan_file);

}  // namespace tvdispo
