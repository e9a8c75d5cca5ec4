#include "conversion/legacy_conversion.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cells/workbook.h"
#include "conversion/blank_batch.h"
#include "conversion/converter.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "platform/file_reading.h"
#include "platform/utf8_path.h"

namespace tvdispo {

namespace {

// The converter's path on PATH; a fatal error naming the blank when there is none.
std::string locate_converter(const conversion_settings& settings, const std::string& source) {
    std::optional<std::string> found = converter_program(settings);
    if (found)
        return *found;
    throw fatal_error("Legacy .xls blanks need LibreOffice (calc): the program \"" +
                      settings.program + "\" was not found on PATH, so the blank disposition \"" +
                      source +
                      "\" cannot be converted. Install LibreOffice Calc or save the blank "
                      "as .xlsx.");
}

// What LibreOffice wrote, read once: a regular file that starts like a zip,
// of at most the size of a workbook file. Fatal error naming the blank
// otherwise, with how LibreOffice ended (`end`), what it said, and what the
// planner can do.
std::string converted_bytes(const std::filesystem::path& converted, const std::string& source,
                            const std::filesystem::path& said, const child_end& end = {}) {
    std::error_code fault;
    bool written = std::filesystem::is_regular_file(converted, fault);
    std::uintmax_t size = written ? std::filesystem::file_size(converted, fault) : 0;
    if (written && !fault && size > largest_workbook_file) {
        throw fatal_error("LibreOffice converted the blank disposition \"" + source +
                          "\" into a file larger than 2 GiB, too large for a workbook; it was "
                          "not kept.");
    }
    std::string bytes;
    if (written && !fault)
        bytes = read_input_file(utf8_text(converted), "converted blank disposition");
    if (workbook_format_of_bytes(bytes) != workbook_format::zipped_workbook) {
        throw fatal_error("LibreOffice could not convert the blank disposition \"" + source +
                          "\" to .xlsx." + converter_said(end, said) +
                          " Check that the blank opens in LibreOffice Calc, or save it as .xlsx "
                          "and name that file in config.json.");
    }
    return bytes;
}

// The message for a blank that LibreOffice did not convert within
// `seconds`; `earlier` tells of an earlier call that was stopped too.
[[noreturn]] void refuse_timed_out(const std::string& source, int seconds,
                                   const std::string& earlier = "") {
    throw fatal_error("LibreOffice did not convert the blank disposition \"" + source +
                      "\" within " + std::to_string(seconds) + " seconds and was stopped" +
                      earlier + ".");
}

// LibreOffice converts blank.xls in a private folder into out/blank.xlsx
// there (converter.h). Returns the converted file's content. `batch` is the
// blank's entry in the run's batch, whose stopped call the message names.
std::string convert_in_folder(const std::string& source, const std::string& blank_bytes,
                              const conversion_settings& settings, const batch_blank* batch) {
    std::string converter = locate_converter(settings, source);
    conversion_folder work;
    std::filesystem::path copy = work.path / "blank.xls", out = work.path / "out",
                          said = work.path / "soffice.log";
    write_as_new_file(utf8_text(copy), blank_bytes);
    make_folder(out);
    conversion_result result =
        converter_convert({converter, work, {copy}, "xlsx", out, said, settings});
    if (result.end.outcome == child_outcome::timed_out) {
        std::string earlier;
        if (batch && batch->stopped_after_seconds > 0) {
            earlier = ", as was the run's first call, with every legacy blank, after " +
                      std::to_string(batch->stopped_after_seconds) + " seconds";
        }
        refuse_timed_out(source, result.time_limit_seconds, earlier);
    }
    return converted_bytes(out / "blank.xlsx", source, said, result.end);
}

[[noreturn]] void refuse_format(const std::string& path) {
    throw fatal_error("The blank disposition \"" + path +
                      "\" is neither a legacy Excel workbook (.xls) nor an .xlsx workbook: its "
                      "content does not start as either does.");
}

// Whether every sheet of `wb` holds texts in its first column and nothing
// else, with one text at least: what LibreOffice makes of a file that it
// could not read as a spreadsheet and imported as lines of text.
bool holds_only_lines_of_text(const workbook& wb) {
    bool any_text = false;
    for (int position = 0; position < sheet_count(wb); ++position) {
        sheet ws = sheet_at(wb, position);
        std::int64_t last_row = last_stored_row(ws);
        if (last_row == 0)
            continue;
        if (!stored_cells(ws, {1, last_row, 2, last_column_of_format}).empty())
            return false;
        for (const cell& each : stored_cells(ws, {1, last_row, 1, 1})) {
            value v = cell_value(each);
            if (v.kind != value_kind::text && !is_empty(v))
                return false;
            any_text |= v.kind == value_kind::text;
        }
    }
    return any_text;
}

// Opens the converted workbook from its bytes and reads every sheet once, so
// that the size and zip-bomb rules of any input hold for it before it is
// kept; the sheets stay read for the filling. A binary blank (it holds NUL
// bytes, as every legacy workbook does) that came out as lines of text was
// no spreadsheet: its form would have no cell for any spot.
workbook checked_workbook(const std::string& source, const std::string& blank_bytes,
                          const std::string& target, std::string bytes) {
    workbook wb = open_workbook_for_editing_from(
        target + " (LibreOffice's conversion of " + source + ")", std::move(bytes));
    for (int position = 0; position < sheet_count(wb); ++position)
        last_stored_row(sheet_at(wb, position));
    if (blank_bytes.find('\0') != std::string::npos && holds_only_lines_of_text(wb)) {
        throw fatal_error("The blank disposition \"" + source +
                          "\" is not a spreadsheet: LibreOffice could only read it as lines of "
                          "text, in one column. Check that the blank opens in LibreOffice Calc as "
                          "a workbook, or save it as .xlsx and name that file in config.json.");
    }
    return wb;
}

}  // namespace

// Only the first bytes are read. The open never blocks on a FIFO, which is
// then refused as not a regular file.
workbook_format blank_format_of(const std::string& path) {
    file_reading start = file_read_whole(path, file_read_no_limit, 8);
    if (start.fault == file_read_fault::cannot_open ||
        start.fault == file_read_fault::cannot_read) {
        throw fatal_error("The blank disposition \"" + path +
                          "\" cannot be read: " + std::strerror(start.error));
    }
    if (start.fault != file_read_fault::none)
        throw fatal_error("The blank disposition \"" + path + "\" is not a regular file");
    std::optional<workbook_format> format = workbook_format_of_bytes(start.bytes);
    if (!format)
        refuse_format(path);
    return *format;
}

workbook convert_blank(const std::string& source, const std::string& blank_bytes,
                       const std::string& target, const conversion_settings& settings,
                       const batch_blank* converted) {
    std::optional<workbook_format> format = workbook_format_of_bytes(blank_bytes);
    if (!format)
        refuse_format(source);
    if (*format == workbook_format::zipped_workbook) {
        write_as_new_file(target, blank_bytes);
        return open_workbook_for_editing_from(target, blank_bytes);
    }
    // A batch of this blank alone that overran its limit would only overrun
    // it once more: its limit is the one the message tells.
    if (converted && converted->converted.empty() && converted->only_file &&
        converted->stopped_after_seconds > 0)
        refuse_timed_out(source, converted->stopped_after_seconds);
    std::string bytes = converted && !converted->converted.empty()
                            ? converted_bytes(converted->converted, source, converted->said)
                            : convert_in_folder(source, blank_bytes, settings, converted);
    workbook wb = checked_workbook(source, blank_bytes, target, std::move(bytes));
    write_as_new_file(target, workbook_file_bytes(wb));
    return wb;
}

}  // namespace tvdispo
