// The Spots sheet: one row per spot read from the plan, in plan order, with
// what became of it, where it went (a link that opens the form at its cell)
// and, for the relaxed pass, why the exact pass found no row.
#include <string>
#include <string_view>
#include <vector>

#include "cells/calendar.h"
#include "report/moved_spots.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"

namespace tvdispo::report {

namespace {

const std::vector<std::string> spot_columns = {
    "Station",     "Plan sheet", "Plan cell", "Label",        "Date",      "Weekday",
    "Show",        "Start",      "End",       "Allowed days", "Position",  "Outcome",
    "Output file", "Form sheet", "Form cell", "Row show",     "Row start", "Why relaxed"};

constexpr int why_column = 17;

// Whether `name` was written complete, so that a link to it opens the form
// filled: a check writes none, and a run that stops leaves its form unfilled.
bool form_written(const run_record& record, const std::string& name) {
    if (record.check)
        return false;
    for (const written_file& file : record.files_written) {
        if (file.name == name)
            return !file.unfilled_copy;
    }
    return false;
}

// The weekday of a spot's date as the planner reads it; "" for a value that
// is no calendar date.
std::string weekday_text(const value& date) {
    if (date.kind != value_kind::date || date.date.time_only)
        return "";
    return weekday_name({date.date.year, date.date.month, date.date.day});
}

// One spot in the columns of spot_columns, the whole row in its outcome's
// colour; the form columns stay empty (but shaded) for an unplaced spot.
void put_spot_row(report_sheet& sheet, int row, const run_record& record, const spot_record& spot) {
    std::uint32_t fill = outcome_fill(spot.outcome);
    std::string why = relaxed_reason_text(record, spot);
    // An unplaced spot's form columns stay empty, which takes one line.
    // Views of the placement's own texts: a conditional between a string
    // and "" would make a temporary copy that ends with the statement.
    std::string_view form_sheet =
        spot.placement ? std::string_view(spot.placement->form_sheet) : "";
    std::string_view row_show = spot.placement ? std::string_view(spot.placement->row_show) : "";
    std::string_view placed_why = spot.placement ? std::string_view(why) : "";
    fit_row_height(sheet, row,
                   {{1, spot.read->plan_sheet},
                    {6, spot.read->show_name},
                    {12, spot.output_file},
                    {13, form_sheet},
                    {15, row_show},
                    {why_column, placed_why}});
    put_text(sheet, row, 0, spot.tv, fill);
    put_text(sheet, row, 1, spot.read->plan_sheet, fill);
    put_text(sheet, row, 2, cell_name(spot.read->plan_row, spot.read->plan_column), fill);
    put_value(sheet, row, 3, spot.read->lab, fill);
    put_value(sheet, row, 4, spot.read->date, fill);
    put_text(sheet, row, 5, weekday_text(spot.read->date), fill);
    put_text(sheet, row, 6, spot.read->show_name, fill);
    put_time(sheet, row, 7, spot.read->time_start, fill);
    put_time(sheet, row, 8, spot.read->time_end, fill);
    put_value(sheet, row, 9, spot.read->allowed_days, fill);
    put_value(sheet, row, 10, spot.read->position, fill);
    put_text(sheet, row, 11, spot_outcome_detail(spot), fill);
    put_text(sheet, row, 12, spot.output_file, fill);
    if (spot.placement) {
        const form_placement& placement = *spot.placement;
        put_text(sheet, row, 13, placement.form_sheet, fill);
        std::string cell = cell_name(placement.row, placement.column);
        if (form_written(record, spot.output_file))
            put_link(sheet, row, 14, cell, spot.output_file, placement.form_sheet, cell, fill);
        else
            put_text(sheet, row, 14, cell, fill);
        put_text(sheet, row, 15, placement.row_show, fill);
        put_time(sheet, row, 16, placement.row_time, fill);
        if (why.empty())
            put_blank(sheet, row, why_column, fill);
        else
            put_text(sheet, row, why_column, why, fill);
    } else {
        for (int column = 13; column <= why_column; ++column)
            put_blank(sheet, row, column, fill);
    }
}

}  // namespace

void write_spots_sheet(report_formats& formats, const run_record& record) {
    report_sheet sheet = add_report_sheet(formats, "Spots");
    // The long names (plan sheet, show, output file, form sheet) wrap, so
    // that the sheet prints one page wide at a size that can be read.
    sheet.wrap_widths = {{1, 16}, {6, 20}, {12, 30}, {13, 16}, {15, 20}, {why_column, 36}};
    put_header(sheet, 0, spot_columns);
    int row = 1;
    for (const spot_record* spot : spots_in_plan_order(record))
        put_spot_row(sheet, row++, record, *spot);
    worksheet_freeze_panes(sheet.ws, 1, 0);
    check_sheet_written(sheet,
                        worksheet_autofilter(sheet.ws, 0, 0, row - 1,
                                             static_cast<lxw_col_t>(spot_columns.size() - 1)));
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

}  // namespace tvdispo::report
