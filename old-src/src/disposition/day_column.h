#pragma once
// What the searches down one day column of a disposition sheet have read: the
// free programme rows found so far, indexed so that a spot finds its row
// without walking again over the rows above it. Each spot of a busy day would
// otherwise walk from the first programme row down, past every row that the
// day's earlier spots took: a cost that grows with the rows times the spots.
//
// The rows are kept as runs: rows that no sheet stores read alike, so a run
// of them is one entry, from which spots take the first row at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cells/time_of_day.h"

namespace tvdispo {

// No run: the end of a slot's list.
inline constexpr std::size_t day_column_none = static_cast<std::size_t>(-1);

// Free programme rows first_row .. last_row, which read alike; none left once
// first_row passes last_row. `start_hours` is what the relaxed rule compares:
// the start time in hours, or +infinity for a time that is never earlier than
// another (absent, untimed).
struct day_column_run {
    std::int64_t first_row = 0;
    std::int64_t last_row = 0;
    std::int64_t read_row = 0;  // the row whose cells were read for the run (its first at first)
    double start_hours = 0;
    std::size_t next_of_slot = day_column_none;  // the next run of its slot, in row order
};

// A start time and a show, the things that the exact rule compares; the
// times in hours compare by their hours, the other states by state alone.
struct day_column_slot {
    int state = 0;
    double hours = 0;
    std::string show;
};

// The slot of a search, which looks up without copying its show.
struct day_column_slot_view {
    int state = 0;
    double hours = 0;
    std::string_view show;
};

// Orders slots and slot views alike, so that a search finds its slot from a view.
struct day_column_slot_order {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        if (a.state != b.state)
            return a.state < b.state;
        if (a.hours != b.hours)
            return a.hours < b.hours;
        return std::string_view(a.show) < std::string_view(b.show);
    }
};

// The slots of one station's programme rows, numbered from 0 in the order
// met, so that each day column files its rows by a number.
using day_column_slots = std::map<day_column_slot, int, day_column_slot_order>;

// The number of the slot of `time` and `show`, numbered anew when unmet;
// -1 for a time that equals no time (NaN hours), which fits no exact rule.
int day_column_slot_number(day_column_slots& slots, const time_of_day& time,
                           const std::string& show);

// The number of the slot of `time` and `show`; -1 when no row has it.
int day_column_slot_find(const day_column_slots& slots, const time_of_day& time,
                         std::string_view show);

// The list of the runs of one slot in a day column, linked in row order
// through next_of_slot: the first run not passed over yet (the ones before it
// are used up) and the last run added.
struct day_column_slot_runs {
    std::size_t first = day_column_none;
    std::size_t last = day_column_none;
};

struct day_column {
    std::int64_t next_row = 0;                // the first row that no search has read yet
    bool ended = false;                       // a search read the row that ends every search
    std::vector<day_column_run> runs;         // in row order
    std::vector<day_column_slot_runs> slots;  // by slot number
    // The latest start time among the runs left in each part of the run list
    // (NaN: none left), so that the first run not earlier than a time is found
    // in logarithmic time: the runs are the leaves, in order, a node covers
    // two halves. Brought up to date when the relaxed rule needs it, since
    // most searches end at an exact fit.
    std::vector<double> times;
    std::size_t leaves = 0;     // leaf capacity, a power of 2
    std::size_t tree_runs = 0;  // the runs that the tree holds
};

// Which day column a search walks: the sheet, the column, the weekday (the
// allowed-days step depends on it) and the rows searched.
struct day_column_key {
    const void* book = nullptr;
    int sheet = 0;
    std::int64_t column = 0;
    int weekday = 0;
    std::int64_t row_start = 0;
    std::int64_t row_max = 0;
    auto operator<=>(const day_column_key&) const = default;
};

// Adds the run of free programme rows first_row .. last_row, below every run
// added before, with the start time that they read and the number of their
// slot (-1 when they have no show).
void day_column_add(day_column& column, std::int64_t first_row, std::int64_t last_row,
                    const time_of_day& time, int slot);

// The first row left of slot number `slot`.
std::optional<std::int64_t> day_column_first_exact(day_column& column, int slot);

// The first row left whose start time is not earlier than `time` (is_earlier).
std::optional<std::int64_t> day_column_first_relaxed(day_column& column, const time_of_day& time);

// Where `row` stands among the runs: the front of a run (a search may take
// it), inside a run below its front, or in no run.
enum class day_column_place { front, inside, outside };
day_column_place day_column_place_of(const day_column& column, std::int64_t row);

// The row whose cells `row` reads as: the first row of its run when it was
// added; a row in no run reads as itself.
std::int64_t day_column_read_row(const day_column& column, std::int64_t row);

// Takes `row`, the front of its run (day_column_place_of gave front): the run
// goes on from the row below.
void day_column_take(day_column& column, std::int64_t row);

}  // namespace tvdispo
