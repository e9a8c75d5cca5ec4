// The Calendar sheet: for each station its month at a glance, the programme
// rows that received spots down, the days of the month across, each cell the
// labels booked there.
#include <map>
#include <string>
#include <vector>

#include "cells/calendar.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"

namespace tvdispo::report {

namespace {

constexpr int first_day_column = 2;  // after the show and the start time

// What one programme row of a station received, by day of month.
struct calendar_row {
    std::string show;
    time_of_day start;
    std::map<int, std::vector<const spot_record*>> days;
};

// Only a placed spot with a calendar date has a day to show it under.
bool is_placed(const spot_record& spot) {
    return spot.placement.has_value() && spot.read->date.kind == value_kind::date &&
           !spot.read->date.date.time_only;
}

// The station's programme rows that received spots, in the form's row order.
std::map<std::int64_t, calendar_row> rows_of(const run_record& record, const std::string& tv) {
    std::map<std::int64_t, calendar_row> rows;
    for (const spot_record& spot : record.spots) {
        if (spot.tv != tv || !is_placed(spot))
            continue;
        calendar_row& row = rows[spot.placement->row];
        row.show = spot.placement->row_show;
        row.start = spot.placement->row_time;
        row.days[spot.read->date.date.day].push_back(&spot);
    }
    return rows;
}

// Saturdays and Sundays are shaded, so that the weeks of the month show.
bool is_weekend(const calendar_date& month, int day) {
    return calendar_weekday17({month.year, month.month, day}) >= 6;
}

// The two header rows of a station's month: weekdays, then day numbers.
// Gives the row after them.
int put_day_header(report_sheet& sheet, int row, const calendar_date& month, int days) {
    // Rows are written in order: the weekdays first, then the day numbers.
    put_text(sheet, row, 0, "Show", header_fill, true);
    put_text(sheet, row, 1, "Start", header_fill, true);
    for (int day = 1; day <= days; ++day) {
        std::uint32_t fill = is_weekend(month, day) ? weekend_fill : header_fill;
        put_text(sheet, row, first_day_column + day - 1,
                 weekday_name({month.year, month.month, day}), fill, true);
    }
    put_blank(sheet, row + 1, 0, header_fill);
    put_blank(sheet, row + 1, 1, header_fill);
    for (int day = 1; day <= days; ++day) {
        std::uint32_t fill = is_weekend(month, day) ? weekend_fill : header_fill;
        put_number(sheet, row + 1, first_day_column + day - 1, day, fill, true);
    }
    return row + 2;
}

// The labels of one cell, and its colour: moved when any spot there was.
void put_day_cell(report_sheet& sheet, int row, int column,
                  const std::vector<const spot_record*>& spots) {
    std::string labels;
    bool moved = false;
    for (const spot_record* spot : spots) {
        labels += (labels.empty() ? "" : ", ") + cell_text(spot->read->lab);
        moved = moved || spot->outcome == spot_outcome::moved;
    }
    put_text(sheet, row, column, labels,
             outcome_fill(moved ? spot_outcome::moved : spot_outcome::exact));
}

// One station's block: its title, the day header and a row per programme
// row that received spots. Gives the row after a blank one.
int put_station(report_sheet& sheet, int row, const run_record& record,
                const station_record& station, const calendar_date& month, int days) {
    std::map<std::int64_t, calendar_row> rows = rows_of(record, station.tv);
    put_text(sheet, row++, 0,
             station.tv + (station.output_file.empty() ? "" : " (" + station.output_file + ")"), 0,
             true);
    row = put_day_header(sheet, row, month, days);
    if (rows.empty())
        put_text(sheet, row++, 0, "no spot booked");
    for (const auto& [form_row, programme] : rows) {
        put_text(sheet, row, 0, programme.show);
        put_time(sheet, row, 1, programme.start);
        for (int day = 1; day <= days; ++day) {
            int column = first_day_column + day - 1;
            auto found = programme.days.find(day);
            if (found != programme.days.end())
                put_day_cell(sheet, row, column, found->second);
            else if (is_weekend(month, day))
                put_blank(sheet, row, column, weekend_fill);
        }
        ++row;
    }
    return row + 1;
}

}  // namespace

void write_calendar_sheet(report_formats& formats, const run_record& record) {
    report_sheet sheet = add_report_sheet(formats, "Calendar");
    if (!record.campaign || !record.campaign->start_date) {
        put_text(sheet, 0, 0, "No campaign month: the plan's cover page was not read.");
        fit_columns(sheet);
        return;
    }
    calendar_date month = *record.campaign->start_date;
    int days = calendar_days_in_month(month.year, month.month);
    for (int day = 1; day <= days; ++day)
        sheet.alignments[first_day_column + day - 1] = LXW_ALIGN_CENTER;
    int row = 0;
    for (const station_record& station : record.stations) {
        if (!station.profile.empty())
            row = put_station(sheet, row, record, station, month, days);
    }
    // The station's title runs across the day columns; the show column fits its shows.
    if (!sheet.widths.empty())
        sheet.widths[0] = std::min<std::size_t>(sheet.widths[0], 28);
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

}  // namespace tvdispo::report
