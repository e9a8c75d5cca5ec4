#include "report/booking_report.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <system_error>

#include "cells/fatal_error.h"
#include "platform/stop_signals.h"
#include "platform/temporary_files.h"
#include "report/report_sheet.h"

namespace tvdispo {

namespace {

// A name beside the report that no file of the folder takes, hidden, so a
// report never half-written stands under the planner's name.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    std::string stem = "." + target.filename().string() + ".writing-";
    std::error_code ignored;
    for (int number = 1;; ++number) {
        std::filesystem::path candidate = folder / (stem + std::to_string(number));
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored)))
            return candidate;
    }
}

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
    std::filesystem::path target(path);
    std::filesystem::path temporary = temporary_beside(target);
    std::error_code ignored;
    // Removed should the run be stopped meanwhile; once renamed, the name
    // it had is free, so forgetting it late removes nothing of the report.
    stop_cleanup_add(temporary.string(), false);
    std::string reason = write_workbook(record, temporary.string());
    if (!reason.empty()) {
        temporary_remove(temporary.string(), false);
        fail(path, reason + " (no space or no permission in its folder?)");
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, target, renamed);
    if (renamed) {
        temporary_remove(temporary.string(), false);
        fail(path, renamed.message());
    }
    stop_cleanup_forget(temporary.string());
}

}  // namespace tvdispo
