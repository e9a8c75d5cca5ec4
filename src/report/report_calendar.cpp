// The Calendar sheet: for each station its month at a glance, the programme
// rows that received spots down, the days of the month across, each cell the
// labels booked there. Against an earlier form, the cells of added and
// moved-in spots show in their own fills, and so do the labels that a cell
// no longer holds (cancelled, or moved out), in rows of their own when no
// spot went there.
#include <map>
#include <string>
#include <vector>

#include "cells/calendar.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"

namespace tvdispo::report {

namespace {

constexpr int first_day_column = 2;  // after the show and the start time

// How a day cell changed since the earlier form: the change of the labels
// that came in (added or moved in; unchanged when none did) and the labels
// that left it.
struct cell_change {
    change_kind came = change_kind::unchanged;
    std::vector<std::string> gone;
};

// What one programme row of a station received, by day of month, and how
// its cells changed.
struct calendar_row {
    std::string show;
    time_of_day start;
    std::map<int, std::vector<const spot_record*>> days;
    std::map<int, cell_change> changes;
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

// Files the station's changes since the earlier form under their rows; a
// row that only lost labels takes its show and start from the earlier form.
void add_changes(std::map<std::int64_t, calendar_row>& rows, const run_record& record,
                 const std::string& tv) {
    for (const profile_changes& profile : record.changes) {
        for (const station_changes& station : profile.stations) {
            if (station.tv != tv)
                continue;
            for (const form_change& change : station.changes) {
                if (change.kind == change_kind::unchanged)
                    continue;
                if (change.kind != change_kind::cancelled)
                    rows[change.after.row].changes[change.after.date.day].came = change.kind;
                if (change.kind == change_kind::added)
                    continue;
                auto [found, made] = rows.try_emplace(change.before.row);
                if (made) {
                    found->second.show = change.before.show;
                    found->second.start = change.before.start;
                }
                found->second.changes[change.before.date.day].gone.push_back(
                    cell_text(change.before.label));
            }
        }
    }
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

// The labels of one cell, and its colour: moved when any spot there was;
// with a change since the earlier form, the change's colour, and the labels
// that left the cell after the ones it holds ("B (was A)").
void put_day_cell(report_sheet& sheet, int row, int column,
                  const std::vector<const spot_record*>& spots, const cell_change* change) {
    std::string labels;
    bool moved = false;
    for (const spot_record* spot : spots) {
        labels += (labels.empty() ? "" : ", ") + cell_text(spot->read->lab);
        moved = moved || spot->outcome == spot_outcome::moved;
    }
    std::uint32_t fill = outcome_fill(moved ? spot_outcome::moved : spot_outcome::exact);
    if (change && !change->gone.empty()) {
        std::string gone;
        for (const std::string& label : change->gone)
            gone += (gone.empty() ? "" : ", ") + label;
        labels = labels.empty() ? gone : labels + " (was " + gone + ")";
        fill = change_fill(change_kind::cancelled);
    }
    if (change && change->came != change_kind::unchanged)
        fill = change_fill(change->came);
    put_text(sheet, row, column, labels, fill);
}

// The fills of the changes, under the stations, when any form was compared.
int put_change_legend(report_sheet& sheet, int row, const run_record& record) {
    bool compared = false;
    for (const profile_changes& profile : record.changes)
        compared = compared || profile.compared;
    if (!compared)
        return row;
    put_text(sheet, row++, 0, "Since the earlier form:", 0, true);
    put_text(sheet, row++, 0, "added", change_fill(change_kind::added));
    put_text(sheet, row++, 0, "moved in", change_fill(change_kind::moved));
    put_text(sheet, row++, 0, "cancelled or moved out (the label it held)",
             change_fill(change_kind::cancelled));
    return row;
}

// One station's block: its title, the day header and a row per programme
// row that received spots. Gives the row after a blank one.
int put_station(report_sheet& sheet, int row, const run_record& record,
                const station_record& station, const calendar_date& month, int days) {
    std::map<std::int64_t, calendar_row> rows = rows_of(record, station.tv);
    add_changes(rows, record, station.tv);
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
            auto changed = programme.changes.find(day);
            const cell_change* change =
                changed == programme.changes.end() ? nullptr : &changed->second;
            if (found != programme.days.end())
                put_day_cell(sheet, row, column, found->second, change);
            else if (change)
                put_day_cell(sheet, row, column, {}, change);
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
    put_change_legend(sheet, row, record);
    // The station's title runs across the day columns; the show column fits its shows.
    if (!sheet.widths.empty())
        sheet.widths[0] = std::min<std::size_t>(sheet.widths[0], 28);
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

}  // namespace tvdispo::report
