#pragma once
// The booking report: a workbook that shows a planner what a run did, with
// the sheets Summary, Spots, Calendar and Attention.

#include <string>

#include "report/run_record.h"

namespace tvdispo {

// Writes the report of `record` at `path`: into a temporary file beside it,
// renamed over `path` once complete, so that a failure leaves what stood
// there as it was and no temporary file behind. Fatal error naming the file
// when it cannot be written (a folder at its path, no space, no permission).
void write_booking_report(const run_record& record, const std::string& path);

}  // namespace tvdispo
