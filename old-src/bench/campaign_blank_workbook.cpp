#include "campaign_blank_workbook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "campaign_forms.h"
#include "campaign_text.h"
#include "campaign_xlsx.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// The captions and the spot table header of a form sheet.
void write_form_header(lxw_worksheet* sheet, const formats& style, const std::string& title) {
    put_text(sheet, 1, 1, "DISPOZICIJA " + title, style.bold);
    put_text(sheet, row_client, 1, "Klijent:");
    put_text(sheet, row_brand, 1, "Brand:");
    put_text(sheet, row_campaign, 1, "Kampanja:");
    put_text(sheet, row_start_date, 1, "Od:");
    put_text(sheet, row_end_date, 1, "Do:");
    put_text(sheet, row_spot_table - 1, 1, "Oznaka", style.bold);
    put_text(sheet, row_spot_table - 1, 2, "Spot", style.bold);
    put_text(sheet, row_spot_table - 1, 3, "Trajanje", style.bold);
}

// The programme grid of a form sheet: header, programme rows (empty for a
// form built from the plan), grid cells and a totals row of formulas.
void write_form_grid(const campaign& plan, const profile& form, lxw_worksheet* sheet,
                     int sheet_index, const formats& style) {
    auto [first_day, last_day] = sheet_days(form, sheet_index, plan.days_in_month);
    int day_columns = form.kind == profile_kind::days_per_sheet && sheet_index == 0
                          ? plan.days_in_month
                          : last_day - first_day + 1;
    put_text(sheet, row_header, col_days, "Dani", style.bold);
    put_text(sheet, row_header, col_show, "Emisija", style.bold);
    put_text(sheet, row_header, col_time, "Vrijeme", style.bold);
    put_text(sheet, row_header, col_tv, form.kind == profile_kind::just_copy ? "TV" : "Blok",
             style.bold);
    put_text(sheet, row_header, col_extra,
             form.kind == profile_kind::just_copy ? "Pozicija" : "Cijena", style.bold);
    for (int day = first_day; day <= last_day; ++day)
        put_number(sheet, row_header, col_area_start + day - first_day, day, style.bold);
    std::vector<programme_row> rows = blank_programme_rows(plan, form);
    for (int index = 0; index < plan.chosen.programme_rows; ++index) {
        int row = row_programme + index;
        if (index < static_cast<int>(rows.size())) {
            const programme_row& each = rows[index];
            const slot& own =
                form.slots[std::min<int>(index / rows_per_slot, form.slots.size() - 1)];
            std::string time = clock_text(each.minutes);
            if (form.kind == profile_kind::sold_out)
                time.append("-").append(clock_text(each.minutes + slot_length_minutes));
            put_text(sheet, row, col_days, weekdays_text(each.weekdays), style.grid);
            put_text(sheet, row, col_show, show_text(own.show), style.grid);
            put_text(sheet, row, col_time, time, style.grid);
            put_text(sheet, row, col_tv,
                     std::string("B").append(std::to_string(index % rows_per_slot + 1)),
                     style.grid);
            put_number(sheet, row, col_extra, 400 + 25 * (index / rows_per_slot), style.grid);
        } else {
            for (int column = col_days; column < col_area_start; ++column)
                put_blank(sheet, row, column, style.grid);
        }
        for (int offset = 0; offset < day_columns; ++offset) {
            int day = first_day + offset;
            lxw_format* format = style.grid;
            if (avoided_cell(plan, form, sheet_index, row, offset))
                format = style.avoided;
            else if (day <= plan.days_in_month &&
                     weekday_of(plan.chosen.year, plan.chosen.month, day) >= 6)
                format = style.weekend;
            put_blank(sheet, row, col_area_start + offset, format);
        }
    }
    int totals = row_programme + plan.chosen.programme_rows + 1;
    put_text(sheet, totals, col_show, "Ukupno", style.bold);
    for (int offset = 0; offset < last_day - first_day + 1; ++offset) {
        char range[64];
        lxw_rowcol_to_range(range, row_programme - 1, col_area_start + offset - 1, totals - 3,
                            col_area_start + offset - 1);
        worksheet_write_formula_num(sheet, totals - 1, col_area_start + offset - 1,
                                    ("=COUNTA(" + std::string(range) + ")").c_str(), nullptr, 0);
    }
    worksheet_freeze_panes(sheet, row_programme - 1, col_area_start - 1);
}

}  // namespace

// One blank disposition workbook.
void write_blank(const campaign& plan, const profile& form, const fs::path& path) {
    lxw_workbook* book = new_book(path);
    formats style = make_formats(book);
    std::vector<form_sheet> layout = form_sheets(plan, form);
    for (std::size_t index = 0; index < layout.size(); ++index) {
        lxw_worksheet* sheet = add_sheet(book, layout[index].name);
        write_form_header(sheet, style, layout[index].name);
        if (!layout[index].info_only)
            write_form_grid(plan, form, sheet, static_cast<int>(index), style);
    }
    close_book(book, path);
}

}  // namespace bench
