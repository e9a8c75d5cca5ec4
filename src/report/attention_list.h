#pragma once
// The attention items as the report and the check list them: those the run
// noted, then those that its placements make.

#include <vector>

#include "record/run_record.h"

namespace tvdispo {

// The items the run noted, then one per station and pair of slots of the
// spots that the relaxed pass moved (moved_spots.h).
std::vector<attention_item> attention_items(const run_record& record);

}  // namespace tvdispo
