#include "report/booking_report.h"

#include <xlsxwriter.h>

#include "cells/fatal_error.h"
#include "report/report_sheet.h"

namespace tvdispo {

namespace {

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

// The library tells why by a code; the planner is told the report's own
// name, since the private folder's path would mean nothing to them.
void write_report_workbook(const run_record& record, const std::string& path,
                           const std::string& report_name) {
    std::string reason = write_workbook(record, path);
    if (!reason.empty()) {
        throw fatal_error("Cannot write the booking report \"" + report_name + "\": " + reason +
                          " (no space or no permission in the temporary folder?)");
    }
}

}  // namespace tvdispo
