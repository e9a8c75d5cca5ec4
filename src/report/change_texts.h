#pragma once
// How the changes since an earlier form read for the planner, in the booking
// report and in the check's listing alike.

#include <string>

#include "record/form_changes.h"

namespace tvdispo {

// The word for a change: "added", "cancelled", "moved", "unchanged".
std::string change_kind_text(change_kind kind);

// Where a booking stands in its form: "TV1!E7".
std::string form_cell_text(const form_booking& booking);

// A booking in one line: "A on Tue 2024-06-04, news 20:00, TV1!E7".
std::string booking_text(const form_booking& booking);

// A change in one line: its word, then the booking, or both sides of a move
// ("moved A on ... -> on ..., film 21:00, TV1!E8").
std::string change_line(const form_change& change);

// The counts in one line: "1 added, 0 cancelled, 2 moved, 14 unchanged".
std::string change_counts_text(const change_counts& counts);

// Why a profile's forms were not compared, as the planner reads it: "no
// earlier form (nothing stands at ...)", or "not compared (...)" when the
// earlier form was read but the new one could not be.
std::string no_earlier_form_text(const profile_changes& profile);

}  // namespace tvdispo
