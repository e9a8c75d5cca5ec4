#include "report/booking_report.h"

#include <xlsxwriter.h>

#include "cells/fatal_error.h"
#include "report/report_sheet.h"
#include "run/blank_copy.h"
#include "run/scratch_folder.h"

namespace tvdispo {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw fatal_error("Cannot write the booking report \"" + path + "\": " + reason);
}

// Writes the report's workbook at `path`; libxlsxwriter builds the whole file
// when the workbook is closed. Each sheet is written row after row, so that
// its rows go straight to a temporary file instead of being held until the
// end: a report of many spots then costs little memory. The reason of a
// failure, or "" when written.
std::string write_workbook(const run_record& record, const std::string& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        return "the report workbook could not be made";
    report::report_formats formats{book, {}};
    report::write_summary_sheet(formats, record);
    report::write_spots_sheet(formats, record);
    report::write_calendar_sheet(formats, record);
    report::write_attention_sheet(formats, record);
    lxw_error error = workbook_close(book);
    return error == LXW_NO_ERROR ? "" : lxw_strerror(error);
}

}  // namespace

void write_booking_report(const run_record& record, const std::string& path) {
    // Built in a private folder, then put in place as any output is: a new
    // file beside the target, renamed over it once complete.
    scratch_folder scratch("report");
    std::string built = scratch.path + "/report.xlsx";
    std::string reason = write_workbook(record, built);
    if (!reason.empty())
        fail(path, reason + " (no space or no permission in the temporary folder?)");
    write_as_new_file(path, read_input_file(built, "booking report"));
}

}  // namespace tvdispo
