#pragma once
// The booking report's file: general.file_report, checked before anything is
// written so that the report can never take the place of an input or a form,
// and put in place as any output is.

#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "record/run_record.h"

namespace tvdispo {

// The report's file name when general.file_report is present. Fatal error
// naming the key when it is not a text, not a plain file name in the working
// folder (output_name.h), or names the plan, config.json, the folder's lock
// file, a log file (log_....txt) or a blank of a profile that
// tv_disp_mappings names.
std::optional<std::string> report_file_name(const config& conf, const config_section& g_conf,
                                            const std::string& plan_path);

// Fatal error naming the key when the report's name is one of `outputs`
// (the forms and converted copies the run is going to write).
void check_report_not_output(const std::string& report, const std::vector<std::string>& outputs);

// Removes the report that an earlier run left at `path` (a regular file),
// before this run replaces its first form. Fatal error naming the file when
// it stands and cannot be removed.
void remove_earlier_report(const std::string& path);

// Writes the report of `record` at `path`: built in a private folder, read
// back whole, then written into a temporary file beside `path` and renamed
// over it once complete, so that no temporary file stays behind and no
// report that is not whole is ever placed. Fatal error naming the file and
// the cause when it cannot be written (a folder at its path, no space, no
// permission); an earlier report at `path` (a regular file) is then removed,
// and the message says so.
void write_booking_report(const run_record& record, const std::string& path);

}  // namespace tvdispo
