#pragma once
// The layout of a profile's form: its sheets, the days each covers, its
// programme rows and its cells that are not for sale.

#include <string>
#include <utility>
#include <vector>

#include "campaign_model.h"

namespace bench {

// The days of month that sheet `sheet_index` of a form covers.
std::pair<int, int> sheet_days(const profile& form, int sheet_index, int days_in_month);

// Whether the blank marks a programme cell as not for sale (a grey fill that
// `color_to_avoid` names): scattered cells of the sold-out forms, and on the
// first sheet of a form spread over two sheets, the columns past its days.
bool avoided_cell(const campaign& plan, const profile& form, int sheet_index, int row,
                  int day_offset);

// The sheets of a form, in workbook order, and which of them is a station's.
struct form_sheet {
    std::string name;
    int station = -1;  // -1: not a station's own sheet
    bool info_only = false;
};

std::vector<form_sheet> form_sheets(const campaign& plan, const profile& form);

// A programme row as the matcher reads it.
struct programme_row {
    int weekdays = 0;
    bool present = false;  // false: empty allowed-days and time cells
    show_ref show;
    int minutes = 0;
};

// The programme rows of a blank sheet: rows_per_slot rows per slot, or none for
// a form that is built from the plan.
std::vector<programme_row> blank_programme_rows(const campaign& plan, const profile& form);

}  // namespace bench
