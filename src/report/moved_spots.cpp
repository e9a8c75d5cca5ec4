#include "report/moved_spots.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "cells/calendar.h"
#include "report/run_summary.h"

namespace tvdispo {

namespace {

// The show and start of a spot or a row as one phrase: "film night at 21:15".
std::string slot_text(time_texts& times, const std::string& show, const time_of_day& time) {
    std::string text = show.empty() ? "no show" : show;
    const std::string& at = time_text_of(times, time);
    return at.empty() ? text : text + " at " + at;
}

// The weekday that the matcher gave the spot: its day of month in the
// campaign month, as the run counts it.
std::string spot_weekday(const run_record& record, const spot_record& spot) {
    const value& date = spot.read->date;
    if (date.kind != value_kind::date || date.date.time_only)
        return "";
    calendar_date day{date.date.year, date.date.month, date.date.day};
    if (record.campaign && record.campaign->start_date) {
        calendar_date month = *record.campaign->start_date;
        calendar_date in_month{month.year, month.month, day.day};
        if (calendar_day_exists(in_month))
            day = in_month;
    }
    return calendar_day_exists(day) ? weekday_name(day) : "";
}

// What kept the exact row, without the day's cell: the part of a reason that
// the spots of one item share.
std::string cause_text(time_texts& times, const spot_record& spot, const move_reason& reason) {
    std::string row = std::to_string(reason.row);
    switch (reason.cause) {
        case move_cause::cell_taken:
            return "the exact row " + row + " (" +
                   slot_text(times, spot.read->show_name, spot.read->time_start) +
                   ") was taken that day";
        case move_cause::cell_avoided_fill:
            return "the exact row " + row + "'s cell is kept free by its fill " + reason.detail +
                   " (color_to_avoid)";
        case move_cause::cell_avoided_style:
            return "the exact row " + row + "'s cell is kept free by its style " + reason.detail +
                   " (style_ids_to_avoid)";
        case move_cause::weekday_not_allowed:
            return "the exact row " + row + " allows the days " + reason.detail + " only";
        case move_cause::search_ended:
            return "the search ended at row " + row +
                   ", a free row whose allowed days or start time is empty, before the exact row";
        case move_cause::no_row_at_start:
            return "the form has rows of " + spot.read->show_name + ", none at " +
                   time_text_of(times, spot.read->time_start);
        case move_cause::no_row_of_show:
            return "the form has no row of " + spot.read->show_name;
        case move_cause::no_show_column:
            break;
    }
    return "the profile has no col_disp_show, so the exact pass never fits";
}

// What the planner can do about a cause.
std::string advice_of(move_cause cause) {
    switch (cause) {
        case move_cause::cell_taken:
            return "the plan books more spots into that slot than the form has rows for it";
        case move_cause::cell_avoided_fill:
        case move_cause::cell_avoided_style:
            return "the planned cell is kept free (sold out or closed): agree another slot with "
                   "the station";
        case move_cause::weekday_not_allowed:
            return "the programme does not run on that weekday: check the plan's date";
        case move_cause::search_ended:
            return "fill in or remove that row of the blank, which ends every search";
        case move_cause::no_row_at_start:
        case move_cause::no_row_of_show:
            return "check the plan's show and time against the form's programme rows";
        case move_cause::no_show_column:
            break;
    }
    return "add col_disp_show to the profile if the form has a show column";
}

// Cells as an item lists them: the first few, then how many more.
std::string cells_text(const std::vector<std::string>& cells) {
    constexpr std::size_t shown = 4;
    std::string text = cells.size() == 1 ? "cell " : "cells ";
    for (std::size_t index = 0; index < cells.size() && index < shown; ++index)
        text += (index == 0 ? "" : ", ") + cells[index];
    if (cells.size() > shown)
        text += " and " + std::to_string(cells.size() - shown) + " more";
    return text;
}

// The dates of an item's spots, each once: "7, 14 and 21 May 2027" when they
// share a month, else each as the plan gives it.
std::string dates_text(const std::vector<const spot_record*>& spots) {
    static const char* months[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
    std::set<std::tuple<std::int64_t, int, int>> days;
    std::vector<std::string> texts;
    bool one_month = true;
    for (const spot_record* spot : spots) {
        const value& date = spot->read->date;
        bool calendar = date.kind == value_kind::date && !date.date.time_only &&
                        date.date.month >= 1 && date.date.month <= 12;
        if (!calendar) {
            one_month = false;
            texts.push_back(cell_text(date));
            continue;
        }
        if (days.insert({date.date.year, date.date.month, date.date.day}).second)
            texts.push_back(cell_text(date));
        one_month = one_month && std::get<0>(*days.begin()) == date.date.year &&
                    std::get<1>(*days.begin()) == date.date.month;
    }
    if (!one_month || days.empty()) {
        std::string text;
        for (std::size_t index = 0; index < texts.size(); ++index)
            text += (index == 0 ? "" : ", ") + texts[index];
        return text;
    }
    std::string text;
    std::size_t index = 0;
    for (const auto& [year, month, day] : days) {
        text += index == 0 ? "" : index + 1 == days.size() ? " and " : ", ";
        text += std::to_string(day);
        ++index;
    }
    auto [year, month, day] = *days.begin();
    return text + " " + months[month - 1] + " " + std::to_string(year);
}

// Where a spot's date stands among an item's dates: calendar dates by day,
// anything else after them in plan order.
std::tuple<bool, std::int64_t, int, int> date_order(const spot_record& spot) {
    const value& date = spot.read->date;
    if (date.kind != value_kind::date || date.date.time_only)
        return {true, 0, 0, 0};
    return {false, date.date.year, date.date.month, date.date.day};
}

// The spots of one item: the station and the pair of slots, views of the
// record's texts and of the times' texts in `times`.
using pair_key = std::tuple<std::string_view, std::string_view, std::string_view, std::string_view,
                            std::string_view>;

// The item that a placed spot belongs to: its station, planned slot and form row.
pair_key key_of(time_texts& times, const spot_record& spot) {
    const form_placement& placement = *spot.placement;
    return {spot.tv, spot.read->show_name, time_text_of(times, spot.read->time_start),
            placement.row_show, time_text_of(times, placement.row_time)};
}

// The form that a placement is in, as the planner finds it: the output of a
// run, or the blank of a check, which fills a copy of it in memory.
std::string form_of(const run_record& record, const spot_record& spot) {
    if (!record.check)
        return spot.output_file;
    for (const station_record& station : record.stations) {
        if (station.tv == spot.tv && !station.blank_file.empty())
            return station.blank_file + " (the blank; a check writes no form)";
    }
    return spot.output_file;
}

// The item for the moved spots of one pair.
attention_item pair_item(const run_record& record, time_texts& times,
                         const std::vector<const spot_record*>& spots) {
    const spot_record& first = *spots.front();
    const form_placement& placement = *first.placement;
    std::vector<std::string> plan_cells, form_cells;
    std::vector<std::pair<std::string, std::size_t>> causes;  // text, count, in order met
    std::set<std::string> advice_given;
    std::string advice;
    for (const spot_record* spot : spots) {
        // A cell on another sheet than the first spot's names its sheet.
        std::string plan_cell = cell_name(spot->read->plan_row, spot->read->plan_column);
        std::string form_cell = cell_name(spot->placement->row, spot->placement->column);
        if (spot->read->plan_sheet != first.read->plan_sheet)
            plan_cell = "'" + spot->read->plan_sheet + "'!" + plan_cell;
        if (spot->placement->form_sheet != placement.form_sheet)
            form_cell = "'" + spot->placement->form_sheet + "'!" + form_cell;
        plan_cells.push_back(plan_cell);
        form_cells.push_back(form_cell);
        if (!spot->placement->reason)
            continue;
        std::string cause = cause_text(times, *spot, *spot->placement->reason);
        auto found = std::find_if(causes.begin(), causes.end(),
                                  [&](const auto& each) { return each.first == cause; });
        if (found == causes.end())
            causes.push_back({cause, 1});
        else
            ++found->second;
        std::string tip = advice_of(spot->placement->reason->cause);
        if (advice_given.insert(tip).second)
            advice += (advice.empty() ? "" : "; ") + tip;
    }
    std::size_t count = spots.size();
    std::string why;
    for (const auto& [cause, times] : causes) {
        why += (why.empty() ? "" : "; ") + cause;
        if (causes.size() > 1)
            why += " (" + std::to_string(times) + (times == 1 ? " spot)" : " spots)");
    }
    std::string plan_file = record.plan_file.empty() ? "plan" : record.plan_file;
    return {std::to_string(count) + (count == 1 ? " spot" : " spots") + " of " + first.tv +
                " planned in " + slot_text(times, first.read->show_name, first.read->time_start) +
                (count == 1 ? " was" : " were") + " booked in " +
                slot_text(times, placement.row_show, placement.row_time) +
                " by the relaxed pass, on " + dates_text(spots),
            plan_file + ", sheet " + first.read->plan_sheet + ", " + cells_text(plan_cells) + "; " +
                form_of(record, first) + ", sheet " + placement.form_sheet + ", " +
                cells_text(form_cells),
            (why.empty() ? "" : "why: " + why + ". To do: ") +
                (advice.empty() ? "check the plan's show and time against the form's programme "
                                  "rows"
                                : advice)};
}

}  // namespace

std::string relaxed_reason_text(const run_record& record, const spot_record& spot) {
    if (!spot.placement || !spot.placement->reason)
        return "";
    const form_placement& placement = *spot.placement;
    const move_reason& reason = *placement.reason;
    std::string cell = cell_name(reason.row, placement.column);
    switch (reason.cause) {
        case move_cause::cell_taken:
            return "the exact row's cell " + cell + " was taken by \"" + reason.detail + "\"";
        case move_cause::cell_avoided_fill:
            return "the exact row's cell " + cell + " is kept free by its fill " + reason.detail +
                   " (color_to_avoid)";
        case move_cause::cell_avoided_style:
            return "the exact row's cell " + cell + " is kept free by its style " + reason.detail +
                   " (style_ids_to_avoid)";
        case move_cause::weekday_not_allowed: {
            std::string weekday = spot_weekday(record, spot);
            return "the exact row " + std::to_string(reason.row) + " allows the days " +
                   reason.detail + (weekday.empty() ? "" : ", not " + weekday);
        }
        default:
            break;
    }
    time_texts times;
    return cause_text(times, spot, reason);
}

std::vector<attention_item> moved_spot_items(const run_record& record) {
    time_texts times;
    std::map<pair_key, std::size_t> index;
    std::vector<std::vector<const spot_record*>> groups;
    // The moved spots alone are put in plan order: filtering the record's
    // spots first keeps the order that filtering them in plan order gives.
    std::vector<const spot_record*> moved;
    for (const spot_record& spot : record.spots) {
        if (spot.outcome == spot_outcome::moved && spot.placement)
            moved.push_back(&spot);
    }
    spots_sort_in_plan_order(moved);
    for (const spot_record* spot : moved) {
        auto [found, added] = index.try_emplace(key_of(times, *spot), groups.size());
        if (added)
            groups.emplace_back();
        groups[found->second].push_back(spot);
    }
    std::vector<attention_item> items;
    for (std::vector<const spot_record*>& spots : groups) {
        // The item lists its dates in calendar order, so its cells follow
        // them: the nth cell is the nth date's, whatever rows the plan gave.
        std::stable_sort(spots.begin(), spots.end(), [](const auto* left, const auto* right) {
            return date_order(*left) < date_order(*right);
        });
        items.push_back(pair_item(record, times, spots));
    }
    return items;
}

}  // namespace tvdispo
