#include "campaign_forms.h"

#include <algorithm>

namespace bench {

std::pair<int, int> sheet_days(const profile& form, int sheet_index, int days_in_month) {
    if (form.kind != profile_kind::days_per_sheet)
        return {1, days_in_month};
    int first = 1 + sheet_index * days_per_sheet;
    return {first, std::min(days_in_month, first + days_per_sheet - 1)};
}

bool avoided_cell(const campaign& plan, const profile& form, int sheet_index, int row,
                  int day_offset) {
    if (row < row_programme || row >= row_programme + plan.chosen.programme_rows)
        return false;
    if (form.kind == profile_kind::days_per_sheet)
        return sheet_index == 0 && day_offset >= days_per_sheet;
    if (form.kind != profile_kind::sold_out)
        return false;
    return (row * 7 + day_offset * 3) % 19 == 0;
}

std::vector<form_sheet> form_sheets(const campaign& plan, const profile& form) {
    std::vector<form_sheet> sheets;
    if (form.kind == profile_kind::days_per_sheet) {
        for (int index = 0; index * days_per_sheet < plan.days_in_month; ++index) {
            auto [first, last] = sheet_days(form, index, plan.days_in_month);
            sheets.push_back({std::to_string(first) + "-" + std::to_string(last), -1, false});
        }
        return sheets;
    }
    if (form.kind == profile_kind::separate_info)
        sheets.push_back({"Opći podaci", -1, true});
    for (int index : form.stations)
        sheets.push_back({plan.stations[index].name, index, false});
    return sheets;
}

std::vector<programme_row> blank_programme_rows(const campaign& plan, const profile& form) {
    std::vector<programme_row> rows;
    if (form.kind == profile_kind::just_copy)
        return rows;
    for (int row = 0; row < plan.chosen.programme_rows; ++row) {
        const slot& each = form.slots[std::min<int>(row / rows_per_slot, form.slots.size() - 1)];
        rows.push_back({each.weekdays, true, each.show, each.minutes});
    }
    return rows;
}

}  // namespace bench
