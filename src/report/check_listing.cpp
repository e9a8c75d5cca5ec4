#include "report/check_listing.h"

#include <algorithm>
#include <vector>

#include "report/attention_list.h"
#include "report/change_texts.h"
#include "report/run_summary.h"
#include "report/verdict.h"
#include "revision/booking_comparison.h"

namespace tvdispo {

namespace {

const std::vector<std::string> count_titles = {"spots", "exact",      "relaxed",
                                               "moved", "next month", "no cell"};

// Columns of a plain-text table line up when each cell is padded to its
// column's width.
std::string padded(const std::string& text, std::size_t width) {
    std::size_t length = shown_length(text);
    return text + std::string(width > length ? width - length : 0, ' ');
}

// One line of the station table: the first cell, then each count under its
// title; blanks at the end are dropped.
std::string table_row(const std::string& first, std::size_t first_width,
                      const std::vector<std::string>& cells) {
    std::string line = padded(first, first_width);
    for (std::size_t index = 0; index < cells.size(); ++index)
        line += "  " + padded(cells[index], count_titles[index].size());
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

// The counts of a tally in the order of count_titles.
std::vector<std::string> counts_of(const station_tally& tally) {
    std::int64_t counts[] = {tally.read,  tally.exact,      tally.relaxed,
                             tally.moved, tally.next_month, tally.no_cell};
    std::vector<std::string> cells;
    for (std::int64_t count : counts)
        cells.push_back(std::to_string(count));
    return cells;
}

// A station as the table names it. A check goes on past a profile that
// stops, whose stations' spots then stay not reached, which no column counts.
std::string station_label(const run_record& record, const station_record& station) {
    if (station.profile.empty())
        return station.tv + " (" +
               (station.looked_up ? std::string("no profile")
                                  : station_profile_text(record, station)) +
               ")";
    if (record.outcome == run_outcome::refused)
        return station.tv;
    auto waiting = std::count_if(record.spots.begin(), record.spots.end(), [&](const auto& spot) {
        return spot.tv == station.tv && spot.outcome == spot_outcome::not_reached;
    });
    if (waiting == 0)
        return station.tv;
    return station.tv + " (" + std::to_string(waiting) + " not reached: its profile stopped)";
}

// The station table, as wide as its longest station name.
std::string station_table(const run_record& record) {
    std::vector<station_tally> tallies = station_tallies(record);
    std::vector<std::string> names;
    std::size_t width = shown_length("station");
    for (const station_record& station : record.stations) {
        names.push_back(station_label(record, station));
        width = std::max(width, shown_length(names.back()));
    }
    std::string text = table_row("station", width, count_titles);
    for (std::size_t index = 0; index < names.size(); ++index)
        text += table_row(names[index], width, counts_of(tallies[index]));
    return text + table_row("total", width, counts_of(tallies.back()));
}

// What a run would change in the forms at the outputs: for each profile its
// earlier form, then per station the counts and a line per change, or why
// nothing was compared. Nothing when no profile's turn came.
std::string change_listing(const run_record& record) {
    if (record.changes.empty())
        return "";
    std::string text = "Changes since the earlier forms:\n";
    for (const profile_changes& profile : record.changes) {
        if (!profile.compared) {
            text += "  " + profile.output_file + ": " + no_earlier_form_text(profile) + "\n";
            continue;
        }
        text += "  " + profile.output_file +
                (profile.earlier_form == profile.output_file
                     ? ""
                     : " (earlier form " + profile.earlier_form + ")") +
                "\n";
        for (const station_changes& station : profile.stations) {
            text += "    " + station.tv + ": " +
                    change_counts_text(count_changes(station.changes)) + "\n";
            for (const form_change& change : station.changes) {
                if (change.kind != change_kind::unchanged)
                    text += "      " + change_line(change) + "\n";
            }
        }
    }
    return text;
}

// The listing ends with what a run would do, so that the last line answers
// the question the check was asked: whether it would complete, and with how
// many of the planned spots booked. After a stop the check has gone on, so
// its count is what it found, not what a run would book. A stop before any
// planned spot was found (the plan cannot be opened) says so, instead of
// counting "0 of the 0 planned spots".
std::string verdict_line(const booking_verdict& verdict) {
    std::string planned = std::to_string(verdict.planned) +
                          (verdict.planned == 1 ? " planned spot" : " planned spots");
    switch (verdict.outcome) {
        case run_outcome::complete: {
            std::string text = verdict_text(verdict);
            return "Check: a run would " + text + ".\n";
        }
        case run_outcome::refused:
            if (verdict.planned == 0)
                return "Check: a run would be refused; the check found no planned spot.\n";
            return "Check: a run would be refused: none of the " + planned + " booked.\n";
        case run_outcome::stopped:
            break;
    }
    if (verdict.planned == 0)
        return "Check: a run would stop with an error; the check went on and found no planned "
               "spot.\n";
    return "Check: a run would stop with an error; the check went on and found a cell for " +
           std::to_string(verdict.booked) + " of the " + planned + ".\n";
}

// Why spots would not be booked, a cause per entry with its count.
std::string losses_text(const booking_verdict& verdict) {
    std::int64_t lost = 0;
    for (const loss_line& loss : verdict.losses)
        lost += loss.count;
    std::string text = "Not booked: " + std::to_string(lost) + "\n";
    for (const loss_line& loss : verdict.losses) {
        text += "  " + loss.what + "\n";
        text += "    fix: " + loss.fix + "\n";
    }
    return text;
}

}  // namespace

std::string check_listing(const run_record& record) {
    std::string text = std::string(35, '-') + "\n" + station_table(record);
    text += "Problems: " + std::to_string(record.problems.size()) + "\n";
    for (const std::string& problem : record.problems)
        text += "  " + problem + "\n";
    std::vector<attention_item> items = attention_items(record);
    text += "Attention: " + std::to_string(items.size()) + "\n";
    for (const attention_item& item : items) {
        text += "  " + item.what + "\n";
        text += "    where: " + item.where + "\n";
        text += "    check: " + item.check + "\n";
    }
    booking_verdict verdict = booking_verdict_of(record);
    return text + change_listing(record) + losses_text(verdict) + verdict_line(verdict);
}

}  // namespace tvdispo
