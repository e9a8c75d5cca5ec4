#pragma once
// The spots that the relaxed pass placed, as the planner reads them: why the
// exact pass found no row for each (from what the matcher saw), and one
// attention item per station and pair of planned slot and booked row, so
// that forty spots moved alike make one item, not forty.

#include <string>
#include <vector>

#include "record/run_record.h"

namespace tvdispo {

// Why the relaxed pass placed `spot`, for its row of the Spots sheet: "the
// exact row's cell F12 was taken by "A"", "the form has no row of film
// night". "" for a spot that the relaxed pass did not place.
std::string relaxed_reason_text(const run_record& record, const spot_record& spot);

// One item per station and (planned show and start, booked row's show and
// start) of the moved spots, in the plan order of each pair's first spot:
// how many, on which dates, the plan cells and the form cells (the blank's,
// for a check, which writes no form), and why, each reason with its count.
std::vector<attention_item> moved_spot_items(const run_record& record);

}  // namespace tvdispo
