#include "report/verdict.h"

#include <map>
#include <tuple>
#include <unordered_map>

#include "cells/unicode_text.h"
#include "report/run_summary.h"

namespace tvdispo {

namespace {

// "1 spot", "20 spots": counts read as the planner says them.
std::string spots_text(std::int64_t count, const std::string& one = "spot",
                       const std::string& many = "spots") {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Whether a date lies after the campaign month, whose spots a run skips as
// next month's; false when the campaign is not known.
bool after_campaign_month(const run_record& record, const date_value& date) {
    if (!record.campaign || !record.campaign->start_date || date.time_only)
        return false;
    const calendar_date& start = *record.campaign->start_date;
    return date.year > start.year || (date.year == start.year && date.month > start.month);
}

// The unread labels that count as planned: those not dated after the month.
std::int64_t planned_unread(const run_record& record, const unread_label_cells& cells) {
    std::int64_t count = 0;
    for (const date_value& date : cells.dates)
        count += !after_campaign_month(record, date);
    return count;
}

// Whether a spot is one of the campaign month's: its date is not after the
// month. A spot of the next month is no planned spot, whatever became of it
// (skipped, not reached, or booked on that day of the month all the same).
bool is_planned(const run_record& record, const spot_record& spot) {
    const value& date = spot.read->date;
    return date.kind != value_kind::date || !after_campaign_month(record, date.date);
}

// The hint of the plan sheet `name` without a profile; "" when none.
std::string sheet_hint(const run_record& record, const std::string& name) {
    for (const plan_sheet_record& sheet : record.plan_sheets) {
        if (sheet.name == name && !sheet.cover && sheet.profile.empty())
            return sheet.hint;
    }
    return "";
}

// A hint, when there is one, comes before the plain fix.
std::string with_hint(const std::string& hint, const std::string& fix) {
    return hint.empty() ? fix : hint + "; else " + fix;
}

// Unmapped plan sheets, one line each: each has its own name to map.
void add_unmapped_sheets(booking_verdict& verdict, const run_record& record) {
    for (const unread_label_record& unread : record.unread_labels) {
        std::int64_t count = planned_unread(record, unread.cells);
        if (unread.cells.place != unread_place::sheet_without_profile || count == 0)
            continue;
        verdict.losses.push_back(
            {loss_cause::sheet_without_profile, count,
             spots_text(count, "label", "labels") + " under a date on plan sheet " +
                 unread.plan_sheet + " (cell " +
                 cell_name(unread.cells.first_row, unread.cells.first_column) +
                 (unread.cells.count > 1 ? " and more" : "") +
                 "), which sheet_plan_mappings does not name: not read",
             with_hint(sheet_hint(record, unread.plan_sheet),
                       "add \"" + lower_unicode(unread.plan_sheet) +
                           "\" to sheet_plan_mappings with its plan profile")});
    }
}

// Stations without a profile, one line each: each has its own key to map.
void add_unmapped_stations(booking_verdict& verdict, const run_record& record) {
    std::unordered_map<std::string, std::int64_t> counts;
    for (const spot_record& spot : record.spots) {
        if (spot.outcome == spot_outcome::no_profile && is_planned(record, spot))
            ++counts[spot.tv];
    }
    for (const station_record& station : record.stations) {
        std::int64_t count = counts.contains(station.tv) ? counts.at(station.tv) : 0;
        if (count == 0)
            continue;
        verdict.losses.push_back(
            {loss_cause::station_without_profile, count,
             spots_text(count) + " of station " + station.tv +
                 ", which tv_disp_mappings does not name (\"TV " + station.tv +
                 " is not supported.\")",
             with_hint(station.hint, "add \"" + station.tv +
                                         "\" to tv_disp_mappings with its disposition profile")});
    }
}

// Labels outside the scan area, one line per side over all plan sheets: one
// bound is wrong for every sheet.
void add_outside_area(booking_verdict& verdict, const run_record& record) {
    struct side {
        unread_place place;
        loss_cause cause;
        std::string where;
        std::string fix;
    };
    const side sides[] = {
        {unread_place::left_of_area, loss_cause::left_of_area, "left of the scan area",
         "lower general.col_min to the first column of the plan's days"},
        {unread_place::right_of_area, loss_cause::right_of_area, "right of the scan area",
         "raise general.col_max: it is exclusive, the last column read is col_max - 1"},
        {unread_place::below_area, loss_cause::below_area, "below the scan area",
         "raise general.row_max: it is exclusive, the last row read is row_max - 1"},
    };
    for (const side& each : sides) {
        std::int64_t count = 0;
        const unread_label_record* first = nullptr;
        for (const unread_label_record& unread : record.unread_labels) {
            if (unread.cells.place != each.place)
                continue;
            count += planned_unread(record, unread.cells);
            if (!first)
                first = &unread;
        }
        if (count == 0)
            continue;
        verdict.losses.push_back({each.cause, count,
                                  spots_text(count, "label", "labels") + " under a date " +
                                      each.where + " (plan sheet " + first->plan_sheet + ", cell " +
                                      cell_name(first->cells.first_row, first->cells.first_column) +
                                      (count > 1 ? " and more" : "") + "): not read",
                                  each.fix});
    }
}

// Spots of the month skipped after an earlier month's date, one line per
// such date, in plan order: each is one date to correct.
void add_skipped(booking_verdict& verdict, const run_record& record) {
    std::vector<std::pair<const spot_position*, std::int64_t>> dates;
    std::map<std::size_t, std::size_t> index;  // by the earlier spot's walk_index
    // The skipped spots alone are put in plan order: filtering the record's
    // spots first keeps the order that filtering them in plan order gives.
    std::vector<const spot_record*> skipped;
    for (const spot_record& spot : record.spots) {
        if (spot.outcome == spot_outcome::skipped && spot.skipped_after)
            skipped.push_back(&spot);
    }
    spots_sort_in_plan_order(skipped);
    for (const spot_record* spot : skipped) {
        const spot_position* earlier = spot->skipped_after;
        auto [found, added] = index.try_emplace(earlier->walk_index, dates.size());
        if (added)
            dates.emplace_back(earlier, 0);
        ++dates[found->second].second;
    }
    for (const auto& [earlier, count] : dates) {
        verdict.losses.push_back(
            {loss_cause::skipped, count,
             spots_text(count) +
                 " of the campaign month skipped as next month's, after a date of an earlier "
                 "month: " +
                 date_header_place(*earlier),
             "correct that date: spots are placed in date order, and one whose day comes "
             "before the day of a spot placed already is skipped as next month's"});
    }
}

// How many planned spots have `outcome`.
std::int64_t count_of(const run_record& record, spot_outcome outcome) {
    std::int64_t count = 0;
    for (const spot_record& spot : record.spots)
        count += spot.outcome == outcome && is_planned(record, spot);
    return count;
}

// The spots that a stop or a refusal left: lost in the form in work, and
// those never reached.
void add_stopped(booking_verdict& verdict, const run_record& record) {
    std::int64_t lost = count_of(record, spot_outcome::lost);
    std::int64_t waiting = count_of(record, spot_outcome::not_reached);
    if (lost + waiting == 0)
        return;
    std::string what;
    if (lost > 0) {
        what = spots_text(lost) + " placed in " + record.current_output +
               ", which the run stopped in and left the blank's copy";
    }
    if (waiting > 0) {
        bool refused = record.outcome == run_outcome::refused;
        std::string ended = record.check ? (refused ? "a run would be refused" : "a run would stop")
                                         : (refused ? "the run was refused" : "the run stopped");
        what += (what.empty() ? "" : "; ") + spots_text(waiting) + " not reached: " + ended +
                " before their turn";
    }
    verdict.losses.push_back(
        {loss_cause::stopped, lost + waiting, what, "fix what the message says, then run again"});
}

}  // namespace

booking_verdict booking_verdict_of(const run_record& record) {
    booking_verdict verdict;
    verdict.outcome = record.outcome;
    verdict.check = record.check;
    for (const spot_record& spot : record.spots) {
        if (!is_planned(record, spot)) {
            ++verdict.next_month;
            continue;
        }
        ++verdict.planned;
        verdict.booked += spot_is_booked(spot);
    }
    for (const unread_label_record& unread : record.unread_labels) {
        std::int64_t planned = planned_unread(record, unread.cells);
        verdict.planned += planned;
        verdict.next_month += unread.cells.count - planned;
    }
    add_unmapped_sheets(verdict, record);
    add_unmapped_stations(verdict, record);
    add_outside_area(verdict, record);
    add_skipped(verdict, record);
    if (std::int64_t no_cell = count_of(record, spot_outcome::no_cell)) {
        verdict.losses.push_back(
            {loss_cause::no_cell, no_cell,
             spots_text(no_cell) + " for which the form has no free cell (\"There is no "
                                   "appropriate cell to write spot ...\")",
             "add programme rows to the blank, or check the day columns and the weekdays of "
             "its programme rows"});
    }
    if (std::int64_t replaced = count_of(record, spot_outcome::replaced)) {
        verdict.losses.push_back({loss_cause::replaced, replaced,
                                  spots_text(replaced) +
                                      " of stations read again from a later plan sheet, whose "
                                      "spots replace them (\"You already have extracted "
                                      "positions for tv ...\")",
                                  "keep each station on one plan sheet"});
    }
    add_stopped(verdict, record);
    for (const attention_item& item : record.attention)
        verdict.placement_doubts += item.questions_placement ? 1 : 0;
    return verdict;
}

std::string verdict_text(const booking_verdict& verdict) {
    std::string text = run_outcome_text(verdict.outcome) + ": " + std::to_string(verdict.booked) +
                       " of " + spots_text(verdict.planned, "planned spot", "planned spots") +
                       " booked";
    if (verdict.planned > verdict.booked)
        text += "; " + std::to_string(verdict.planned - verdict.booked) + " not booked";
    if (verdict.next_month > 0)
        text += "; " + spots_text(verdict.next_month) + " of the next month apart";
    if (verdict.placement_doubts > 0)
        text += "; " +
                spots_text(verdict.placement_doubts, "attention item says", "attention items say") +
                " booked spots may stand on other days than planned";
    return text;
}

std::string verdict_title(const booking_verdict& verdict) {
    return std::string(verdict.check ? "Booking check" : "Booking report") + ": " +
           verdict_text(verdict);
}

bool verdict_all_booked(const booking_verdict& verdict) {
    return verdict.outcome == run_outcome::complete && verdict.booked == verdict.planned &&
           verdict.placement_doubts == 0;
}

}  // namespace tvdispo
