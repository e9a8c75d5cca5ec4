#include "disposition/day_column.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace tvdispo {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr std::size_t first_leaf_capacity = 16;

bool in_hours(const time_of_day& time) {
    return time.current == time_of_day::state::hours && !std::isnan(time.hours);
}

// A row time that is not in hours is never earlier than a spot's (is_earlier).
double start_hours_of(const time_of_day& time) {
    return in_hours(time) ? time.hours : infinity;
}

// Every row time is not earlier than a spot time that is not in hours.
double threshold_of(const time_of_day& time) {
    return in_hours(time) ? time.hours : -infinity;
}

day_column_slot_view slot_of(const time_of_day& time, std::string_view show) {
    double hours = time.current == time_of_day::state::hours ? time.hours : 0;
    return {static_cast<int>(time.current), hours, show};
}

bool equals_no_time(const time_of_day& time) {
    return time.current == time_of_day::state::hours && std::isnan(time.hours);
}

bool used_up(const day_column_run& run) {
    return run.first_row > run.last_row;
}

// The later of two latest times, NaN standing for no run left.
double later(double left, double right) {
    if (std::isnan(left))
        return right;
    return std::isnan(right) || left > right ? left : right;
}

double leaf_of(const day_column_run& run) {
    return used_up(run) ? std::nan("") : run.start_hours;
}

void set_leaf(day_column& column, std::size_t run) {
    std::size_t node = column.leaves + run;
    column.times[node] = leaf_of(column.runs[run]);
    for (node /= 2; node >= 1; node /= 2)
        column.times[node] = later(column.times[2 * node], column.times[2 * node + 1]);
}

// Builds the tree anew over all runs, with room for twice as many as there
// are when they outgrow it.
void build_tree(day_column& column) {
    while (column.leaves < column.runs.size())
        column.leaves = std::max(first_leaf_capacity, 2 * column.leaves);
    column.times.assign(2 * column.leaves, std::nan(""));
    for (std::size_t run = 0; run < column.runs.size(); ++run)
        column.times[column.leaves + run] = leaf_of(column.runs[run]);
    for (std::size_t node = column.leaves - 1; node >= 1; --node)
        column.times[node] = later(column.times[2 * node], column.times[2 * node + 1]);
    column.tree_runs = column.runs.size();
}

// Puts the runs added since the tree was last used into it: one by one when
// they are few, else by building it anew. Either costs at most about the
// logarithm of the runs for each run added, over all searches.
void update_tree(day_column& column) {
    std::size_t added = column.runs.size() - column.tree_runs;
    if (added == 0)
        return;
    std::size_t depth = static_cast<std::size_t>(std::bit_width(column.leaves));
    if (column.runs.size() > column.leaves || added * depth > column.leaves) {
        build_tree(column);
        return;
    }
    for (; column.tree_runs < column.runs.size(); ++column.tree_runs)
        set_leaf(column, column.tree_runs);
}

// The run that holds `row`, or runs.size() when none does.
std::size_t run_holding(const day_column& column, std::int64_t row) {
    auto after = std::upper_bound(
        column.runs.begin(), column.runs.end(), row,
        [](std::int64_t wanted, const day_column_run& run) { return wanted < run.first_row; });
    if (after == column.runs.begin())
        return column.runs.size();
    std::size_t run = static_cast<std::size_t>(after - column.runs.begin()) - 1;
    return row <= column.runs[run].last_row ? run : column.runs.size();
}

}  // namespace

int day_column_slot_number(day_column_slots& slots, const time_of_day& time,
                           const std::string& show) {
    if (equals_no_time(time))
        return -1;
    day_column_slot_view view = slot_of(time, show);
    auto found = slots.find(view);
    if (found != slots.end())
        return found->second;
    int number = static_cast<int>(slots.size());
    slots.emplace(day_column_slot{view.state, view.hours, show}, number);
    return number;
}

int day_column_slot_find(const day_column_slots& slots, const time_of_day& time,
                         std::string_view show) {
    if (equals_no_time(time))
        return -1;
    auto found = slots.find(slot_of(time, show));
    return found == slots.end() ? -1 : found->second;
}

void day_column_add(day_column& column, std::int64_t first_row, std::int64_t last_row,
                    const time_of_day& time, int slot) {
    std::size_t run = column.runs.size();
    column.runs.push_back({first_row, last_row, first_row, start_hours_of(time)});
    if (slot >= 0) {
        auto number = static_cast<std::size_t>(slot);
        if (column.slots.size() <= number)
            column.slots.resize(number + 1);
        day_column_slot_runs& list = column.slots[number];
        if (list.last != day_column_none)
            column.runs[list.last].next_of_slot = run;
        if (list.first == day_column_none)
            list.first = run;
        list.last = run;
    }
}

std::optional<std::int64_t> day_column_first_exact(day_column& column, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= column.slots.size())
        return std::nullopt;
    // A used-up run stays used up, so the runs passed here need no second look.
    day_column_slot_runs& list = column.slots[static_cast<std::size_t>(slot)];
    while (list.first != day_column_none && used_up(column.runs[list.first]))
        list.first = column.runs[list.first].next_of_slot;
    if (list.first == day_column_none)
        return std::nullopt;
    return column.runs[list.first].first_row;
}

std::optional<std::int64_t> day_column_first_relaxed(day_column& column, const time_of_day& time) {
    update_tree(column);
    double threshold = threshold_of(time);
    // NaN, no run left, is not at or above any threshold.
    auto fits = [&](std::size_t node) { return column.times[node] >= threshold; };
    if (column.runs.empty() || !fits(1))
        return std::nullopt;
    std::size_t node = 1;
    while (node < column.leaves)
        node = fits(2 * node) ? 2 * node : 2 * node + 1;
    return column.runs[node - column.leaves].first_row;
}

day_column_place day_column_place_of(const day_column& column, std::int64_t row) {
    std::size_t run = run_holding(column, row);
    if (run == column.runs.size())
        return day_column_place::outside;
    return column.runs[run].first_row == row ? day_column_place::front : day_column_place::inside;
}

std::int64_t day_column_read_row(const day_column& column, std::int64_t row) {
    std::size_t run = run_holding(column, row);
    return run == column.runs.size() ? row : column.runs[run].read_row;
}

void day_column_take(day_column& column, std::int64_t row) {
    std::size_t run = run_holding(column, row);
    if (run == column.runs.size() || column.runs[run].first_row != row)
        return;
    column.runs[run].first_row += 1;
    if (used_up(column.runs[run]) && run < column.tree_runs)
        set_leaf(column, run);
}

}  // namespace tvdispo
