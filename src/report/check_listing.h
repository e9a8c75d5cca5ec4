#pragma once
// What tvdispo --check prints after the run's own messages: a table of the
// stations' counts, every problem that would stop a run, and every attention
// item with its place.

#include <string>

#include "record/run_record.h"

namespace tvdispo {

// The listing as lines of text, each ending with a line end.
std::string check_listing(const run_record& record);

}  // namespace tvdispo
