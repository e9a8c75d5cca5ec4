#pragma once
// The booking report: a workbook that shows a planner what a run did, with
// the sheets Summary, Spots, Calendar, Attention and Changes.

#include <string>

#include "record/run_record.h"

namespace tvdispo {

// Writes the report of `record` as a new workbook at `path` and gives the
// file's content once it is read back whole: every part well-formed and one
// Spots row per spot. libxlsxwriter writes straight to `path` and keeps its
// work files beside it, so it belongs in a private folder; the run puts the
// content in its place afterwards (run/report_file.h). Every call into the
// library is checked. Fatal error naming `report_name`, the report's file as
// the planner knows it, and the system's reason (no space, a file-size
// limit) when the workbook cannot be written or came out damaged; the
// library's own messages never reach standard error.
std::string write_report_workbook(const run_record& record, const std::string& path,
                                  const std::string& report_name);

}  // namespace tvdispo
