#include "report/booking_report.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "cells/workbook.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "platform/standard_error_capture.h"
#include "platform/utf8_path.h"
#include "report/report_sheet.h"
#include "report/verdict.h"

namespace tvdispo {

namespace {

// Flushes each sheet's rows into its temporary file, so that a failure
// there is seen with its reason; what they take tells how much room the
// closing needs, which copies them into the sheets' parts.
std::uint64_t flush_sheet_rows(lxw_workbook* book) {
    std::uint64_t bytes = 0;
    lxw_worksheet* ws = nullptr;
    LXW_FOREACH_WORKSHEET(ws, book) {
        if (ws->optimize_tmpfile == nullptr)
            continue;
        if (std::fflush(ws->optimize_tmpfile) != 0 || std::ferror(ws->optimize_tmpfile)) {
            throw fatal_error(std::strerror(errno));
        }
        long written = std::ftell(ws->optimize_tmpfile);
        bytes += written > 0 ? static_cast<std::uint64_t>(written) : 0;
    }
    return bytes;
}

// Closes the row files of the sheets that libxlsxwriter will not close
// itself: it closes a sheet's row file only when it copies rows from it,
// never for a sheet without rows nor when the workbook is freed unwritten.
// A file left open keeps the private folder from being removed on Windows.
// `all`: every sheet's (the workbook is then freed, not written).
void close_sheet_row_files(lxw_workbook* book, bool all) {
    lxw_worksheet* ws = nullptr;
    LXW_FOREACH_WORKSHEET(ws, book) {
        if (ws->optimize_tmpfile == nullptr || (!all && ws->dim_rowmin != LXW_ROW_MAX))
            continue;
        std::fclose(ws->optimize_tmpfile);
        if (ws->file == ws->optimize_tmpfile)
            ws->file = nullptr;
        ws->optimize_tmpfile = nullptr;
    }
}

// The workbook freed without being written, its row files closed first.
void free_unwritten(lxw_workbook* book) {
    close_sheet_row_files(book, true);
    lxw_workbook_free(book);
}

// The last row (from 0) that each sheet was given a cell in, by its name.
using sheet_extents = std::map<std::string, int>;

// Writes the report's workbook at `path`; libxlsxwriter builds the whole file
// when the workbook is closed. Each sheet is written row after row, so that
// its rows go straight to a temporary file (in `path`'s private folder)
// instead of being held until the end: a report of many spots then costs
// little memory. The library's error code, LXW_NO_ERROR when written;
// `close_errno` keeps errno as the closing left it, the likely reason of a
// failed write that the library did not see, and `sheet_bytes` what the
// sheets' rows took in their temporary files.
lxw_error write_workbook(const run_record& record, const std::string& path, int& close_errno,
                         std::uint64_t& sheet_bytes, sheet_extents& extents) {
    std::string folder = utf8_text(utf8_path(path).parent_path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.empty() ? nullptr : folder.data();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The verdict is the workbook's title too, which file browsers show.
    booking_verdict verdict = booking_verdict_of(record);
    std::string title = verdict_title(verdict);
    lxw_doc_properties properties{};
    properties.title = title.data();
    if (lxw_error set = workbook_set_properties(book, &properties); set != LXW_NO_ERROR) {
        lxw_workbook_free(book);
        return set;
    }
    report::report_formats formats{book, {}, {}, {}};
    try {
        report::write_summary_sheet(formats, record, verdict);
        report::write_spots_sheet(formats, record);
        report::write_calendar_sheet(formats, record);
        report::write_attention_sheet(formats, record);
        report::write_changes_sheet(formats, record);
    } catch (...) {
        free_unwritten(book);
        throw;
    }
    try {
        sheet_bytes = flush_sheet_rows(book);
        extents = formats.last_rows;
    } catch (...) {
        free_unwritten(book);
        throw;
    }
    close_sheet_row_files(book, false);
    errno = 0;
    lxw_error closed = workbook_close(book);
    close_errno = errno;
    return closed;
}

// A write that failed for want of room or of a working disk; errno left by
// such a failure is the cause of a workbook that came out damaged. (The C
// runtime of Windows has no disk quota code.)
bool is_write_failure(int error) {
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC || error == EFBIG || error == EIO || error == EROFS;
}

// The Spots sheet holds its header and then one row per spot, each with a
// station cell (shaded, so stored even when empty).
void check_spot_rows(const written_sheet& spots, const run_record& record) {
    std::int64_t expected = static_cast<std::int64_t>(record.spots.size()) + 1;
    if (spots.first_column_cells != expected || spots.last_row != expected) {
        throw fatal_error("its sheet Spots holds " + std::to_string(spots.first_column_cells) +
                          " rows for " + std::to_string(expected) +
                          " (the header and one per spot)");
    }
}

// Every sheet stands in the report and ends at the last row it was given: a
// read of its temporary file that failed unseen in the closing leaves its
// rows out.
void check_sheets(const std::vector<written_sheet>& sheets, const sheet_extents& extents,
                  const run_record& record) {
    bool spots_seen = false;
    for (const written_sheet& ws : sheets) {
        if (ws.name == "Spots") {
            check_spot_rows(ws, record);
            spots_seen = true;
        }
        auto written = extents.find(ws.name);
        if (written != extents.end() && ws.last_row < written->second + 1) {
            throw fatal_error("its sheet " + ws.name + " ends at row " +
                              std::to_string(ws.last_row) + " where " +
                              std::to_string(written->second + 1) + " were written");
        }
    }
    for (const auto& [name, last_row] : extents) {
        bool present = false;
        for (const written_sheet& ws : sheets)
            present |= ws.name == name;
        if (!present)
            throw fatal_error("its sheet " + name + " is missing");
    }
    if (!spots_seen)
        throw fatal_error("its sheet Spots is missing");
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

// Whether `folder` has room for `bytes` more, asked of the disk itself by a
// probe file written there and removed: 0 when it has, else the reason why
// the write failed (ENOSPC, EDQUOT).
int room_lacking(const std::string& folder, std::uint64_t bytes) {
    std::string probe = folder + "/room-probe";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr)
        return errno;
    const std::string chunk(64 * 1024, ' ');
    int lacking = 0;
    for (std::uint64_t written = 0; written < bytes && lacking == 0; written += chunk.size()) {
        if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size())
            lacking = errno;
    }
    if (lacking == 0 && std::fflush(file) != 0)
        lacking = errno;
    std::fclose(file);
    std::remove(probe.c_str());
    return lacking;
}

// The reason of a failure that libxlsxwriter did not tell: what the closing
// left in errno when that is a write's failure, else what the disk says when
// asked for the room that the closing took (the rows' copy in the parts and
// the zip beside them); 0 when neither tells.
int unseen_failure_cause(const std::string& path, int close_errno, std::uint64_t sheet_bytes) {
    if (is_write_failure(close_errno))
        return close_errno;
    return room_lacking(utf8_text(utf8_path(path).parent_path()), 2 * sheet_bytes + 64 * 1024);
}

// Read through the workbook layer, as a planner's program would read it: a
// write that failed unseen leaves a part cut short or rows missing.
void check_report_workbook(const run_record& record, const std::string& bytes,
                           const std::string& path, const std::string& report_name, int close_errno,
                           std::uint64_t sheet_bytes, const sheet_extents& extents) {
    try {
        check_sheets(check_written_workbook(report_name, bytes), extents, record);
    } catch (const fatal_error& fault) {
        std::string failed = "Cannot write the booking report \"" + report_name + "\": ";
        if (int cause = unseen_failure_cause(path, close_errno, sheet_bytes)) {
            throw fatal_error(failed + std::strerror(cause) +
                              " (the workbook written is not whole: " + fault.what() + ")");
        }
        throw fatal_error(failed + "the workbook written is not whole (" + fault.what() + ")");
    }
}

}  // namespace

// libxlsxwriter prints its own lines on a failure, naming the private path;
// they are kept off the terminal, and the planner is told the report's own
// name with the system's reason (a full disk, a file-size limit), or the
// library's own when the system gave none.
std::string write_report_workbook(const run_record& record, const std::string& path,
                                  const std::string& report_name) {
    const std::string failed = "Cannot write the booking report \"" + report_name + "\": ";
    lxw_error error = LXW_NO_ERROR;
    int close_errno = 0;
    std::uint64_t sheet_bytes = 0;
    sheet_extents extents;
    std::string printed;
    try {
        printed = standard_error_captured(path + ".messages", [&] {
            error = write_workbook(record, path, close_errno, sheet_bytes, extents);
        });
    } catch (const fatal_error& sheet_failure) {
        throw fatal_error(failed + sheet_failure.what());
    }
    if (error == LXW_NO_ERROR) {
        std::string bytes = read_input_file(path, "booking report");
        check_report_workbook(record, bytes, path, report_name, close_errno, sheet_bytes, extents);
        return bytes;
    }
    std::string reason = system_reason_in(printed);
    if (reason.empty()) {
        int cause = unseen_failure_cause(path, close_errno, sheet_bytes);
        reason = cause != 0 ? std::string(std::strerror(cause)) + " (" + lxw_strerror(error) + ")"
                            : std::string(lxw_strerror(error));
    }
    throw fatal_error(failed + reason);
}

}  // namespace tvdispo
