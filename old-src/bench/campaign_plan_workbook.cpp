#include "campaign_plan_workbook.h"

#include <string>

#include "campaign_text.h"
#include "campaign_xlsx.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// The cover page: client, brand, campaign, dates and the spot list.
void write_cover_page(const campaign& plan, lxw_worksheet* sheet, const formats& style) {
    put_text(sheet, 1, 1, "Medijaplan", style.bold);
    put_text(sheet, 2, 1, "Klijent");
    put_text(sheet, 2, 2, plan.client);
    put_text(sheet, 3, 1, "Brand");
    put_text(sheet, 3, 2, plan.brand);
    put_text(sheet, 4, 1, "Kampanja");
    put_text(sheet, 4, 2, plan.campaign_name);
    put_text(sheet, 5, 1, "Početak");
    put_date(sheet, 5, 2, plan.chosen.year, plan.chosen.month, 1, style.date);
    put_text(sheet, 6, 1, "Kraj");
    put_date(sheet, 6, 2, plan.chosen.year, plan.chosen.month, plan.days_in_month, style.date);
    put_text(sheet, cover_row_spots - 1, 1, "Oznaka", style.bold);
    put_text(sheet, cover_row_spots - 1, 2, "Spot", style.bold);
    put_text(sheet, cover_row_spots - 1, 3, "Trajanje", style.bold);
    for (std::size_t index = 0; index < plan.spots_info.size(); ++index) {
        int row = cover_row_spots + static_cast<int>(index);
        put_text(sheet, row, 1, plan.spots_info[index].label);
        put_text(sheet, row, 2, plan.spots_info[index].name);
        put_number(sheet, row, 3, plan.spots_info[index].duration);
    }
}

const char* weekday_names[] = {"pon", "uto", "sri", "čet", "pet", "sub", "ned"};
const char* month_names[] = {"siječanj", "veljača", "ožujak", "travanj",  "svibanj", "lipanj",
                             "srpanj",   "kolovoz", "rujan",  "listopad", "studeni", "prosinac"};

// The header of a plan sheet: month names, one date cell per day column, weekdays.
void write_plan_header(const campaign& plan, lxw_worksheet* sheet, const formats& style) {
    put_text(sheet, plan_row_dates, plan_col_tv, "Televizija", style.bold);
    put_text(sheet, plan_row_dates, plan_col_show, "Emisija", style.bold);
    put_text(sheet, plan_row_dates, plan_col_time, "Vrijeme", style.bold);
    put_text(sheet, plan_row_dates, plan_col_days, "Dani", style.bold);
    put_text(sheet, plan_row_dates, plan_col_position, "Pozicija", style.bold);
    for (std::size_t index = 0; index < plan.days.size(); ++index) {
        const calendar_day& day = plan.days[index];
        int column = plan_col_first_day + static_cast<int>(index);
        if (day.day == 1)
            put_text(sheet, 1, column,
                     std::string(month_names[day.month - 1]) + " " + std::to_string(day.year),
                     style.bold);
        put_date(sheet, plan_row_dates, column, day.year, day.month, day.day, style.day_header);
        put_text(sheet, plan_row_dates + 1, column, weekday_names[day.weekday - 1]);
    }
    worksheet_freeze_panes(sheet, plan_row_first - 1, plan_col_first_day - 1);
}

// The time cell of a plan row: an interval on interval sheets (some with
// blanks and a unit word), the start time alone on the others.
std::string plan_time_text(const plan_row& row, bool start_only, int number) {
    if (start_only)
        return clock_text(row.minutes);
    std::string start = clock_text(row.minutes),
                end = clock_text(row.minutes + slot_length_minutes);
    return number % 6 == 5 ? start + " - " + end + " h" : start + "-" + end;
}

// One plan sheet: a row per slot of its stations, labels in the day columns,
// and a count of the row's spots as a formula with its stored result.
void write_plan_sheet(const campaign& plan, lxw_worksheet* sheet, int sheet_index,
                      const formats& style) {
    write_plan_header(plan, sheet, style);
    bool start_only = sheet_index % 2 == 1;
    int row = plan_row_first;
    int last_day_column = plan_col_first_day + static_cast<int>(plan.days.size()) - 1;
    for (int station_index : plan.sheet_stations[sheet_index]) {
        const station& each = plan.stations[station_index];
        for (int index : each.rows) {
            const plan_row& planned = plan.rows[index];
            put_text(sheet, row, plan_col_tv, each.cell_text);
            put_text(sheet, row, plan_col_show, show_text(planned.show));
            put_text(sheet, row, plan_col_time, plan_time_text(planned, start_only, row));
            put_text(sheet, row, plan_col_days, weekdays_text(planned.weekdays));
            put_number(sheet, row, plan_col_position, planned.position);
            int count = 0;
            for (std::size_t column = 0; column < plan.days.size(); ++column) {
                if (planned.labels[column] < 0)
                    continue;
                ++count;
                put_text(sheet, row, plan_col_first_day + static_cast<int>(column),
                         plan.spots_info[planned.labels[column]].label, style.label);
            }
            char range[64];
            lxw_rowcol_to_range(range, row - 1, plan_col_first_day - 1, row - 1,
                                last_day_column - 1);
            worksheet_write_formula_num(sheet, row - 1, last_day_column,
                                        ("=COUNTA(" + std::string(range) + ")").c_str(), nullptr,
                                        count);
            ++row;
        }
    }
}

}  // namespace

// The plan workbook: cover page, plan sheets and a notes sheet that no profile maps.
void write_plan(const campaign& plan, const fs::path& path) {
    lxw_workbook* book = new_book(path);
    formats style = make_formats(book);
    write_cover_page(plan, add_sheet(book, "Naslovnica"), style);
    for (int index = 0; index < plan.chosen.plan_sheets; ++index)
        write_plan_sheet(plan, add_sheet(book, "Plan " + std::to_string(index + 1)), index, style);
    lxw_worksheet* notes = add_sheet(book, "Napomene");
    put_text(notes, 1, 1, "Cijene su bez PDV-a.");
    put_text(notes, 2, 1, "Plan je podložan potvrdi televizija.");
    close_book(book, path);
}

}  // namespace bench
