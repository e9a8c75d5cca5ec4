#include "run/legacy_conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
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
#include "run/blank_copy.h"
#include "run/child_process.h"

namespace tvdispo {

namespace {

constexpr std::string_view ole2_signature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view zip_signature{"PK\x03\x04", 4};

// Up to the first 8 bytes of the regular file `path`. O_NONBLOCK keeps a FIFO
// from blocking the open; it is then refused as not a regular file.
std::string first_bytes(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        throw fatal_error("The blank disposition \"" + path +
                          "\" cannot be read: " + std::strerror(errno));
    }
    struct stat status {};
    char bytes[8];
    ssize_t count = -1;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        count = read(fd, bytes, sizeof bytes);
    close(fd);
    if (count < 0)
        throw fatal_error("The blank disposition \"" + path + "\" is not a regular file");
    return std::string(bytes, static_cast<std::size_t>(count));
}

// A private folder under the system's temporary folder, removed with all it
// holds (the LibreOffice profile included) when the conversion ends, however
// it ends.
struct private_folder {
    std::filesystem::path path;
    private_folder() {
        std::error_code fault;
        std::filesystem::path system_folder = std::filesystem::temp_directory_path(fault);
        std::string pattern = (system_folder / "tvdispo-convert-XXXXXX").string();
        if (fault || mkdtemp(pattern.data()) == nullptr) {
            throw fatal_error(
                "Cannot make a temporary folder to convert the blank disposition in " +
                system_folder.string() + ": " + (fault ? fault.message() : std::strerror(errno)));
        }
        path = pattern;
    }
    ~private_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;
};

// `path` as a file:// URL: every byte outside the unreserved set and "/" is
// percent-encoded, so blanks or other signs in TMPDIR cannot break it.
std::string file_url(const std::string& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char byte : path) {
        if (std::isalnum(byte) || std::strchr("/-._~", byte) != nullptr) {
            url += static_cast<char>(byte);
        } else {
            url += '%';
            url += digits[byte >> 4];
            url += digits[byte & 15];
        }
    }
    return url;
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

// True when `path` is a regular file that starts like a zip.
bool looks_zipped(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;
    std::ifstream in(path, std::ios::binary);
    char bytes[4] = {};
    in.read(bytes, sizeof bytes);
    return in && std::string_view(bytes, 4) == zip_signature;
}

// LibreOffice headless converts blank.xls in `folder` into out/blank.xlsx
// there, with its own fresh profile, so that an instance the user has open
// cannot take the job over and no text of the plan or the configuration
// reaches its command line.
void convert_in_folder(const std::string& source, const std::string& target,
                       const conversion_settings& settings) {
    std::string converter = locate_converter(settings, source);
    private_folder work;
    std::filesystem::path copy = work.path / "blank.xls", out = work.path / "out";
    copy_as_new_file(source, copy.string(), "blank disposition");
    std::error_code fault;
    if (!std::filesystem::create_directory(out, fault)) {
        throw fatal_error("Cannot make the folder " + out.string() + ": " + fault.message());
    }
    std::vector<std::string> arguments = {
        "--headless",
        "--norestore",
        "-env:UserInstallation=" + file_url((work.path / "profile").string()),
        "--convert-to",
        "xlsx",
        "--outdir",
        out.string(),
        copy.string()};
    std::filesystem::path said = work.path / "soffice.log";
    run_outcome outcome =
        run_with_time_limit(converter, arguments, said.string(), settings.time_limit_seconds);
    if (outcome == run_outcome::timed_out) {
        throw fatal_error("LibreOffice did not convert the blank disposition \"" + source +
                          "\" within " + std::to_string(settings.time_limit_seconds) +
                          " seconds and was stopped.");
    }
    if (outcome == run_outcome::interrupted) {
        throw fatal_error(
            "The run was interrupted while LibreOffice converted the blank "
            "disposition \"" +
            source + "\"; LibreOffice was stopped.");
    }
    std::filesystem::path converted = out / "blank.xlsx";
    if (!looks_zipped(converted)) {
        throw fatal_error("LibreOffice could not convert the blank disposition \"" + source +
                          "\" to .xlsx." + program_output(said));
    }
    copy_as_new_file(converted.string(), target, "converted blank disposition");
}

}  // namespace

blank_format blank_format_of(const std::string& path) {
    std::string bytes = first_bytes(path);
    if (bytes == ole2_signature)
        return blank_format::legacy_workbook;
    if (bytes.starts_with(zip_signature))
        return blank_format::zipped_workbook;
    throw fatal_error("The blank disposition \"" + path +
                      "\" is neither a legacy Excel workbook (.xls) nor an .xlsx workbook: its "
                      "content does not start as either does.");
}

void convert_blank(const std::string& source, const std::string& target,
                   const conversion_settings& settings) {
    if (blank_format_of(source) == blank_format::zipped_workbook) {
        copy_as_new_file(source, target, "blank disposition");
        return;
    }
    convert_in_folder(source, target, settings);
}

}  // namespace tvdispo
