#include "revision/booking_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "cells/calendar.h"

namespace tvdispo {

namespace {

// Equal labels give equal keys: the kind and the text form.
std::string label_key(const value& label) {
    return std::to_string(static_cast<int>(label.kind)) + ":" + cell_text(label);
}

// A booking's cell, with its label: what "unchanged" compares.
using cell_key = std::tuple<std::string, std::string, std::int64_t, std::int64_t>;

// The cell key of a booking, by which unchanged bookings are paired first.
cell_key key_of(const form_booking& booking) {
    return {label_key(booking.label), booking.sheet, booking.row, booking.column};
}

// A possible move: the bookings' places in before and after, and how far
// apart they are.
struct move_candidate {
    std::int64_t distance = 0;
    std::size_t before = 0;
    std::size_t after = 0;
    auto operator<=>(const move_candidate&) const = default;
};

// The indexes of the bookings left unpaired on one side, by label and date,
// and by label and row.
struct left_bookings {
    std::map<std::pair<std::string, std::int64_t>, std::vector<std::size_t>> by_date;
    std::map<std::pair<std::string, std::int64_t>, std::vector<std::size_t>> by_row;
};

// The bookings not yet paired, grouped by label and day and by label and row, as
// the moves are looked for within those groups alone.
left_bookings index_left(const std::vector<form_booking>& bookings,
                         const std::vector<bool>& paired) {
    left_bookings index;
    for (std::size_t at = 0; at < bookings.size(); ++at) {
        if (paired[at])
            continue;
        std::string label = label_key(bookings[at].label);
        index.by_date[{label, calendar_days_from_civil(bookings[at].date)}].push_back(at);
        index.by_row[{label, bookings[at].row}].push_back(at);
    }
    return index;
}

// Above this many pairs, a group keeps for each booking before only the
// nearest bookings after: a revision that moves hundreds of spots of one
// label within one day would otherwise make a list that grows with the
// square of their number.
constexpr std::size_t pairs_in_full = 4096;
constexpr std::size_t nearest_kept = 3;  // on each side

// The pairs of one group (one label and date, or one label and row) that a
// move may join, `place` telling where a booking stands along the group (its
// row, or its day); pairs at one place are the same cell, never a move.
template <typename Place>
void group_candidates(const std::vector<std::size_t>& befores,
                      const std::vector<std::size_t>& afters, Place place,
                      std::vector<move_candidate>& candidates) {
    auto add = [&](std::size_t b, std::size_t a) {
        std::int64_t apart = place(true, b) - place(false, a);
        if (apart != 0)
            candidates.push_back({std::llabs(apart), b, a});
    };
    if (befores.size() * afters.size() <= pairs_in_full) {
        for (std::size_t b : befores)
            for (std::size_t a : afters)
                add(b, a);
        return;
    }
    std::vector<std::size_t> sorted = afters;
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t x, std::size_t y) {
        return place(false, x) < place(false, y);
    });
    for (std::size_t b : befores) {
        auto at = std::lower_bound(
            sorted.begin(), sorted.end(), place(true, b),
            [&](std::size_t a, std::int64_t value) { return place(false, a) < value; });
        std::size_t middle = static_cast<std::size_t>(at - sorted.begin());
        std::size_t first = middle > nearest_kept ? middle - nearest_kept : 0;
        std::size_t last = std::min(sorted.size(), middle + nearest_kept);
        for (std::size_t index = first; index < last; ++index)
            add(b, sorted[index]);
    }
}

// The pairs of a booking left before and one left after that a move may
// join: the same label, and the same date in other rows or the same row on
// other dates; in a large group only the nearest ones (pairs_in_full).
std::vector<move_candidate> move_candidates(const std::vector<form_booking>& before,
                                            const std::vector<form_booking>& after,
                                            const left_bookings& left_before,
                                            const left_bookings& left_after) {
    std::vector<move_candidate> candidates;
    auto row_of = [&](bool earlier, std::size_t at) {
        return earlier ? before[at].row : after[at].row;
    };
    auto day_of = [&](bool earlier, std::size_t at) {
        return calendar_days_from_civil(earlier ? before[at].date : after[at].date);
    };
    for (const auto& [key, befores] : left_before.by_date) {
        auto found = left_after.by_date.find(key);
        if (found != left_after.by_date.end())
            group_candidates(befores, found->second, row_of, candidates);
    }
    for (const auto& [key, befores] : left_before.by_row) {
        auto found = left_after.by_row.find(key);
        if (found != left_after.by_row.end())
            group_candidates(befores, found->second, day_of, candidates);
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// The booking a change is ordered by: the one in the new form, but for a
// cancellation.
const form_booking& shown_booking(const form_change& change) {
    return change.kind == change_kind::cancelled ? change.before : change.after;
}

// The order of the listing: by the shown booking's day, then row, then column.
bool change_less(const form_change& a, const form_change& b) {
    const form_booking& x = shown_booking(a);
    const form_booking& y = shown_booking(b);
    return std::make_tuple(calendar_days_from_civil(x.date), x.row, x.column) <
           std::make_tuple(calendar_days_from_civil(y.date), y.row, y.column);
}

}  // namespace

std::vector<form_change> compare_bookings(const std::vector<form_booking>& before,
                                          const std::vector<form_booking>& after) {
    std::vector<form_change> changes;
    std::vector<bool> before_paired(before.size()), after_paired(after.size());
    std::multimap<cell_key, std::size_t> before_cells;
    for (std::size_t at = 0; at < before.size(); ++at)
        before_cells.emplace(key_of(before[at]), at);
    for (std::size_t at = 0; at < after.size(); ++at) {
        auto found = before_cells.find(key_of(after[at]));
        if (found == before_cells.end())
            continue;
        changes.push_back({change_kind::unchanged, before[found->second], after[at]});
        before_paired[found->second] = true;
        after_paired[at] = true;
        before_cells.erase(found);
    }
    // A large group keeps only the nearest pairs, which the first round may
    // use up; the next round looks again at what is left.
    for (bool paired_any = true; paired_any;) {
        paired_any = false;
        left_bookings left_before = index_left(before, before_paired);
        left_bookings left_after = index_left(after, after_paired);
        for (const move_candidate& move : move_candidates(before, after, left_before, left_after)) {
            if (before_paired[move.before] || after_paired[move.after])
                continue;
            changes.push_back({change_kind::moved, before[move.before], after[move.after]});
            before_paired[move.before] = true;
            after_paired[move.after] = true;
            paired_any = true;
        }
    }
    for (std::size_t at = 0; at < before.size(); ++at) {
        if (before_paired[at])
            continue;
        form_change& cancelled = changes.emplace_back();
        cancelled.kind = change_kind::cancelled;
        cancelled.before = before[at];
    }
    for (std::size_t at = 0; at < after.size(); ++at) {
        if (after_paired[at])
            continue;
        form_change& added = changes.emplace_back();
        added.kind = change_kind::added;
        added.after = after[at];
    }
    std::stable_sort(changes.begin(), changes.end(), change_less);
    return changes;
}

change_counts count_changes(const std::vector<form_change>& changes) {
    change_counts counts;
    for (const form_change& change : changes) {
        switch (change.kind) {
            case change_kind::added:
                ++counts.added;
                break;
            case change_kind::cancelled:
                ++counts.cancelled;
                break;
            case change_kind::moved:
                ++counts.moved;
                break;
            case change_kind::unchanged:
                ++counts.unchanged;
                break;
        }
    }
    return counts;
}

std::vector<station_changes> compare_forms(const std::vector<station_bookings>& before,
                                           const std::vector<station_bookings>& after) {
    static const std::vector<form_booking> none;
    std::vector<station_changes> stations;
    for (const station_bookings& now : after) {
        auto earlier = std::find_if(before.begin(), before.end(),
                                    [&](const station_bookings& b) { return b.tv == now.tv; });
        const std::vector<form_booking>& was = earlier == before.end() ? none : earlier->bookings;
        stations.push_back({now.tv, compare_bookings(was, now.bookings)});
    }
    return stations;
}

}  // namespace tvdispo
