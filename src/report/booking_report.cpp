#include "report/booking_report.h"

#include <xlsxwriter.h>

#include "errors/fatal_error.h"
#include "platform/standard_error_capture.h"
#include "platform/utf8_path.h"
#include "report/report_sheet.h"

namespace tvdispo {

namespace {

// Writes the report's workbook at `path`; libxlsxwriter builds the whole file
// when the workbook is closed. Each sheet is written row after row, so that
// its rows go straight to a temporary file (in `path`'s private folder)
// instead of being held until the end: a report of many spots then costs
// little memory. The library's error code, LXW_NO_ERROR when written.
lxw_error write_workbook(const run_record& record, const std::string& path) {
    std::string folder = utf8_text(utf8_path(path).parent_path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.empty() ? nullptr : folder.data();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    report::report_formats formats{book, {}};
    try {
        report::write_summary_sheet(formats, record);
        report::write_spots_sheet(formats, record);
        report::write_calendar_sheet(formats, record);
        report::write_attention_sheet(formats, record);
    } catch (...) {
        lxw_workbook_free(book);
        throw;
    }
    return workbook_close(book);
}

// The system's reason in what libxlsxwriter printed ("... System error =
// File too large"), which it takes from errno when the failure happens; ""
// when it gave none.
std::string system_reason_in(const std::string& printed) {
    const std::string mark = "System error = ";
    std::size_t at = printed.rfind(mark);
    if (at == std::string::npos)
        return "";
    at += mark.size();
    std::size_t end = printed.find_first_of("\r\n", at);
    return printed.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

// libxlsxwriter prints its own lines on a failure, naming the private path;
// they are kept off the terminal, and the planner is told the report's own
// name with the system's reason (a full disk, a file-size limit), or the
// library's own when the system gave none.
void write_report_workbook(const run_record& record, const std::string& path,
                           const std::string& report_name) {
    const std::string failed = "Cannot write the booking report \"" + report_name + "\": ";
    lxw_error error = LXW_NO_ERROR;
    std::string printed;
    try {
        printed = standard_error_captured(path + ".messages",
                                          [&] { error = write_workbook(record, path); });
    } catch (const fatal_error& sheet_failure) {
        throw fatal_error(failed + sheet_failure.what());
    }
    if (error == LXW_NO_ERROR)
        return;
    std::string reason = system_reason_in(printed);
    if (reason.empty())
        reason = std::string(lxw_strerror(error)) + " (no space in the temporary folder?)";
    throw fatal_error(failed + reason);
}

}  // namespace tvdispo
