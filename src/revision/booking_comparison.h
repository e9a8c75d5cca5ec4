#pragma once
// Comparing the bookings of an earlier form with those of the new one, per
// station: what a revised order adds, cancels, moves or keeps.

#include <vector>

#include "record/form_changes.h"
#include "revision/form_bookings.h"

namespace tvdispo {

// The changes from `before` (a station's bookings in the earlier form) to
// `after` (in the new one). A booking with the same label in the same cell
// on both sides is unchanged. Of the rest, a booking before and one after
// with the same label are a move when they are on the same date in other
// programme rows, or in the same row on other dates; the moves are paired
// one to one, nearest first (the fewest rows, or days, apart; among equals,
// the earlier booking before, then after, in the order given). What is left
// before is cancelled, what is left after is added. Every booking of either
// side is in exactly one change. In the order of the bookings' dates (after
// for all but cancelled), then rows, then columns.
std::vector<form_change> compare_bookings(const std::vector<form_booking>& before,
                                          const std::vector<form_booking>& after);

// How many changes of each kind `changes` holds.
change_counts count_changes(const std::vector<form_change>& changes);

// The changes of each station of `after` (a new form's bookings, station by
// station), compared with the same station of `before`; a station that
// `before` lacks, or that has no sheet there, compares with no bookings.
std::vector<station_changes> compare_forms(const std::vector<station_bookings>& before,
                                           const std::vector<station_bookings>& after);

}  // namespace tvdispo
