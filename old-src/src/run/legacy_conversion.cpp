#include "run/legacy_conversion.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "cells/fatal_error.h"
#include "cells/workbook.h"
#include "platform/child_process.h"
#include "platform/file_open.h"
#include "platform/file_url.h"
#include "platform/temporary_files.h"
#include "platform/utf8_path.h"
#include "run/blank_copy.h"

namespace tvdispo {

namespace {

constexpr std::string_view ole2_signature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view zip_signature{"PK\x03\x04", 4};

// Up to the first 8 bytes of the regular file `path`. The open never blocks
// on a FIFO, which is then refused as not a regular file.
std::string first_bytes(const std::string& path) {
    int fd = file_open_reading(path);
    if (fd < 0) {
        throw fatal_error("The blank disposition \"" + path +
                          "\" cannot be read: " + std::strerror(errno));
    }
    char bytes[8];
    ssize_t count = -1;
    if (file_is_regular(fd))
        count = read(fd, bytes, sizeof bytes);
    close(fd);
    if (count < 0)
        throw fatal_error("The blank disposition \"" + path + "\" is not a regular file");
    return std::string(bytes, static_cast<std::size_t>(count));
}

// A private folder under the system's temporary folder, removed with all it
// holds (the LibreOffice profile and its temporary files included) when the
// conversion ends, however it ends, a stop signal included.
struct private_folder {
    std::filesystem::path path;
    private_folder() {
        std::error_code fault;
        std::filesystem::path system_folder = std::filesystem::temp_directory_path(fault);
        std::string pattern = utf8_text(system_folder / "tvdispo-convert-XXXXXX");
        if (fault || !temporary_folder_create(pattern)) {
            throw fatal_error(
                "Cannot make a temporary folder to convert the blank disposition in " +
                utf8_text(system_folder) + ": " + (fault ? fault.message() : std::strerror(errno)));
        }
        path = utf8_path(pattern);
    }
    ~private_folder() { temporary_remove(utf8_text(path), true); }
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;
};

// Makes the folder `path`; a fatal error naming it when it cannot be made.
void make_folder(const std::filesystem::path& path) {
    std::error_code fault;
    if (!std::filesystem::create_directory(path, fault)) {
        throw fatal_error("Cannot make the folder " + utf8_text(path) + ": " + fault.message());
    }
}

// The last lines LibreOffice wrote, for a message; at most 500 bytes.
std::string program_output(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (text.size() > 500)
        text = "..." + text.substr(text.size() - 500);
    return text.empty() ? "" : " LibreOffice said: " + text;
}

// The converter's path on PATH; a fatal error naming the blank when there is none.
std::string locate_converter(const conversion_settings& settings, const std::string& source) {
    std::optional<std::string> found = find_program(settings.program);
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
// otherwise, with what LibreOffice said.
std::string converted_bytes(const std::filesystem::path& converted, const std::string& source,
                            const std::filesystem::path& said) {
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
    if (!bytes.starts_with(zip_signature)) {
        throw fatal_error("LibreOffice could not convert the blank disposition \"" + source +
                          "\" to .xlsx." + program_output(said));
    }
    return bytes;
}

// LibreOffice headless converts blank.xls in `folder` into out/blank.xlsx
// there, with its own fresh profile, so that an instance the user has open
// cannot take the job over and no text of the plan or the configuration
// reaches its command line; its temporary files go into the folder too.
// Returns the converted file's content.
std::string convert_in_folder(const std::string& source, const std::string& blank_bytes,
                              const conversion_settings& settings) {
    std::string converter = locate_converter(settings, source);
    private_folder work;
    std::filesystem::path copy = work.path / "blank.xls", out = work.path / "out",
                          temporary = work.path / "tmp";
    write_as_new_file(utf8_text(copy), blank_bytes);
    make_folder(out);
    make_folder(temporary);
    child_settings child;
    child.arguments = {"--headless",
                       "--norestore",
                       "-env:UserInstallation=" + file_url(utf8_text(work.path / "profile")),
                       "--convert-to",
                       "xlsx",
                       "--outdir",
                       utf8_text(out),
                       utf8_text(copy)};
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        child.environment_changes.push_back(std::string(name) + "=" + utf8_text(temporary));
    std::filesystem::path said = work.path / "soffice.log";
    child.output_path = utf8_text(said);
    child.time_limit_seconds = settings.time_limit_seconds;
    if (run_with_time_limit(converter, child) == run_outcome::timed_out) {
        throw fatal_error("LibreOffice did not convert the blank disposition \"" + source +
                          "\" within " + std::to_string(settings.time_limit_seconds) +
                          " seconds and was stopped.");
    }
    return converted_bytes(out / "blank.xlsx", source, said);
}

// The format a blank's first bytes show.
std::optional<blank_format> format_of_bytes(std::string_view bytes) {
    if (bytes.substr(0, ole2_signature.size()) == ole2_signature)
        return blank_format::legacy_workbook;
    if (bytes.starts_with(zip_signature))
        return blank_format::zipped_workbook;
    return std::nullopt;
}

[[noreturn]] void refuse_format(const std::string& path) {
    throw fatal_error("The blank disposition \"" + path +
                      "\" is neither a legacy Excel workbook (.xls) nor an .xlsx workbook: its "
                      "content does not start as either does.");
}

// Opens the converted workbook from its bytes and reads every sheet once, so
// that the size and zip-bomb rules of any input hold for it before it is
// kept; the sheets stay read for the filling.
workbook checked_workbook(const std::string& source, const std::string& target, std::string bytes) {
    workbook wb = open_workbook_for_editing_from(
        target + " (LibreOffice's conversion of " + source + ")", std::move(bytes));
    for (int position = 0; position < sheet_count(wb); ++position)
        last_stored_row(sheet_at(wb, position));
    return wb;
}

}  // namespace

blank_format blank_format_of(const std::string& path) {
    std::optional<blank_format> format = format_of_bytes(first_bytes(path));
    if (!format)
        refuse_format(path);
    return *format;
}

workbook convert_blank(const std::string& source, const std::string& blank_bytes,
                       const std::string& target, const conversion_settings& settings) {
    std::optional<blank_format> format = format_of_bytes(blank_bytes);
    if (!format)
        refuse_format(source);
    if (*format == blank_format::zipped_workbook) {
        write_as_new_file(target, blank_bytes);
        return open_workbook_for_editing_from(target, blank_bytes);
    }
    workbook wb =
        checked_workbook(source, target, convert_in_folder(source, blank_bytes, settings));
    write_as_new_file(target, workbook_file_bytes(wb));
    return wb;
}

}  // namespace tvdispo
