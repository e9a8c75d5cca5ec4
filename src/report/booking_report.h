#pragma once
// The booking report: a workbook that shows a planner what a run did, with
// the sheets Summary, Spots, Calendar and Attention.

#include <string>

#include "report/run_record.h"

namespace tvdispo {

// Writes the report of `record` as a new workbook at `path`. libxlsxwriter
// writes straight to `path`, so it belongs in a private folder; the run puts
// the file in its place afterwards (run/report_file.h). Fatal error naming
// `report_name`, the report's file as the planner knows it, when the
// workbook cannot be written (no space or no permission).
void write_report_workbook(const run_record& record, const std::string& path,
                           const std::string& report_name);

}  // namespace tvdispo
