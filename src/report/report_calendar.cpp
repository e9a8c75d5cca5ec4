// The Calendar sheet: for each station and form sheet its month at a glance,
// the programme rows that received spots down, the days of the month across,
// each cell the labels booked there; cells that the form keeps free are grey,
// and a row that received moved spots names the slots they were planned in.
// Against an earlier form, the cells of added and moved-in spots show in
// their own fills, and so do the labels that a cell no longer holds
// (cancelled, or moved out), in rows of their own when no spot went there.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cells/calendar.h"
#include "report/report_sheet.h"
#include "report/run_summary.h"

namespace tvdispo::report {

namespace {

constexpr int first_day_column = 2;  // after the show and the start time
constexpr std::uint32_t avoided_fill = 0xA6A6A6;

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

// The programme rows of one form sheet of a station, in the form's row order.
struct calendar_block {
    std::string form_sheet;
    int first_day = 0;  // the earliest day shown, which orders the blocks
    std::map<std::int64_t, calendar_row> rows;
};

// What the sheet looks up for each station and programme row, gathered in
// one pass over the record rather than a scan of it per station and per row:
// the placed spots of each station in the record's order, and the form's
// rows by station, sheet and row (the first record of a row counts).
struct calendar_index {
    std::map<std::string, std::vector<const spot_record*>, std::less<>> placed_spots;
    std::map<std::tuple<std::string_view, std::string_view, std::int64_t>, const form_row_record*>
        form_rows;
};

// Only a placed spot with a calendar date has a day to show it under.
bool is_placed(const spot_record& spot) {
    return spot.placement.has_value() && spot.read->date.kind == value_kind::date &&
           !spot.read->date.date.time_only;
}

// The block of `form_sheet` among `blocks`, added (first shown on `day`) when missing.
calendar_block& block_for(std::vector<calendar_block>& blocks, const std::string& form_sheet,
                          int day) {
    auto block = std::find_if(blocks.begin(), blocks.end(), [&](const calendar_block& each) {
        return each.form_sheet == form_sheet;
    });
    if (block == blocks.end()) {
        blocks.push_back({form_sheet, day, {}});
        return blocks.back();
    }
    block->first_day = std::min(block->first_day, day);
    return *block;
}

// Files the station's changes since the earlier form under their sheets'
// rows; a row that only lost labels takes its show and start from the
// earlier form.
void add_changes(std::vector<calendar_block>& blocks, const run_record& record,
                 const std::string& tv) {
    for (const profile_changes& profile : record.changes) {
        for (const station_changes& station : profile.stations) {
            if (station.tv != tv)
                continue;
            for (const form_change& change : station.changes) {
                if (change.kind == change_kind::unchanged)
                    continue;
                if (change.kind != change_kind::cancelled) {
                    calendar_block& block =
                        block_for(blocks, change.after.sheet, change.after.date.day);
                    block.rows[change.after.row].changes[change.after.date.day].came = change.kind;
                }
                if (change.kind == change_kind::added)
                    continue;
                calendar_block& block =
                    block_for(blocks, change.before.sheet, change.before.date.day);
                auto [found, made] = block.rows.try_emplace(change.before.row);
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

// The station's form sheets that received spots (or lost some since the
// earlier form), each a block of its own: with days_per_sheet a sheet holds
// some days of the month, and its rows are not those of another sheet. In
// the order of their days.
std::vector<calendar_block> blocks_of(const run_record& record, const calendar_index& index,
                                      const std::string& tv) {
    std::vector<calendar_block> blocks;
    auto placed = index.placed_spots.find(tv);
    const std::vector<const spot_record*> none;
    for (const spot_record* each : placed == index.placed_spots.end() ? none : placed->second) {
        const spot_record& spot = *each;
        const form_placement& placement = *spot.placement;
        int day = spot.read->date.date.day;
        calendar_row& row = block_for(blocks, placement.form_sheet, day).rows[placement.row];
        row.show = placement.row_show;
        row.start = placement.row_time;
        row.days[day].push_back(each);
    }
    add_changes(blocks, record, tv);
    std::stable_sort(
        blocks.begin(), blocks.end(),
        [](const calendar_block& a, const calendar_block& b) { return a.first_day < b.first_day; });
    return blocks;
}

// The lookups of the sheet, made once.
calendar_index index_of(const run_record& record) {
    calendar_index index;
    for (const spot_record& spot : record.spots) {
        if (is_placed(spot))
            index.placed_spots[spot.tv].push_back(&spot);
    }
    for (const form_row_record& each : record.form_rows)
        index.form_rows.try_emplace({each.tv, each.form_sheet, each.row}, &each);
    return index;
}

// The days whose cells the form keeps free in a row that the calendar draws.
std::set<int> avoided_days_of(const calendar_index& index, const std::string& tv,
                              const std::string& form_sheet, std::int64_t row) {
    auto found = index.form_rows.find({tv, form_sheet, row});
    if (found == index.form_rows.end())
        return {};
    const std::vector<int>& days = found->second->avoided_days;
    return {days.begin(), days.end()};
}

// The slots that the row's moved spots were planned in, each with its count:
// "film night 21:15 (2)".
std::string planned_slots(time_texts& times, const calendar_row& programme) {
    std::vector<std::pair<std::string, int>> slots;
    for (const auto& [day, spots] : programme.days) {
        for (const spot_record* spot : spots) {
            if (spot->outcome != spot_outcome::moved)
                continue;
            const std::string& at = time_text_of(times, spot->read->time_start);
            std::string slot = spot->read->show_name + (at.empty() ? "" : " " + at);
            auto found = std::find_if(slots.begin(), slots.end(),
                                      [&](const auto& each) { return each.first == slot; });
            if (found == slots.end())
                slots.push_back({slot, 1});
            else
                ++found->second;
        }
    }
    std::string text;
    for (const auto& [slot, count] : slots)
        text += (text.empty() ? "" : ", ") + slot + " (" + std::to_string(count) + ")";
    return text;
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
    put_text(sheet, row, first_day_column + days, "Moved here from", header_fill, true);
    put_blank(sheet, row + 1, 0, header_fill);
    put_blank(sheet, row + 1, 1, header_fill);
    for (int day = 1; day <= days; ++day) {
        std::uint32_t fill = is_weekend(month, day) ? weekend_fill : header_fill;
        put_number(sheet, row + 1, first_day_column + day - 1, day, fill, true);
    }
    put_blank(sheet, row + 1, first_day_column + days, header_fill);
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

// One block: its title, the day header and a row per programme row that
// received spots. Gives the row after a blank one.
int put_block(report_sheet& sheet, int row, const calendar_index& index, time_texts& times,
              const station_record& station, const calendar_block& block,
              const calendar_date& month, int days) {
    std::string form = station.output_file.empty() ? "" : station.output_file + ", ";
    put_text(sheet, row++, 0, station.tv + " (" + form + "sheet " + block.form_sheet + ")", 0,
             true);
    row = put_day_header(sheet, row, month, days);
    // The weekend days, told once for the block's rows.
    std::vector<bool> weekend(days + 1);
    for (int day = 1; day <= days; ++day)
        weekend[day] = is_weekend(month, day);
    for (const auto& [form_row, programme] : block.rows) {
        std::set<int> avoided = avoided_days_of(index, station.tv, block.form_sheet, form_row);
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
            else if (avoided.contains(day))
                put_blank(sheet, row, column, avoided_fill);
            else if (weekend[day])
                put_blank(sheet, row, column, weekend_fill);
        }
        std::string planned = planned_slots(times, programme);
        if (!planned.empty())
            put_text(sheet, row, first_day_column + days, planned,
                     outcome_fill(spot_outcome::moved));
        ++row;
    }
    return row + 1;
}

// A station's blocks, or its title, the day header and a line when it
// booked nothing.
int put_station(report_sheet& sheet, int row, const run_record& record, const calendar_index& index,
                time_texts& times, const station_record& station, const calendar_date& month,
                int days) {
    std::vector<calendar_block> blocks = blocks_of(record, index, station.tv);
    if (blocks.empty()) {
        put_text(sheet, row++, 0,
                 station.tv + (station.output_file.empty() ? "" : " (" + station.output_file + ")"),
                 0, true);
        row = put_day_header(sheet, row, month, days);
        put_text(sheet, row++, 0, "no spot booked");
        return row + 1;
    }
    for (const calendar_block& block : blocks)
        row = put_block(sheet, row, index, times, station, block, month, days);
    return row;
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
    sheet.wrap_widths[first_day_column + days] = 24;  // the planned slots of moved spots
    int row = 0;
    calendar_index index = index_of(record);
    time_texts times;
    for (const station_record& station : record.stations) {
        if (!station.profile.empty())
            row = put_station(sheet, row, record, index, times, station, month, days);
    }
    put_text(sheet, row++, 0,
             "Green: booked as planned. Amber: moved there by the relaxed pass. Grey: kept free "
             "in the form (color_to_avoid, style_ids_to_avoid).");
    put_change_legend(sheet, row + 1, record);
    // The station's title runs across the day columns; the show column fits its shows.
    if (!sheet.widths.empty())
        sheet.widths[0] = std::min<std::size_t>(sheet.widths[0], 28);
    fit_columns(sheet);
    print_one_page_wide(sheet);
}

}  // namespace tvdispo::report
