#include "run/report_file.h"

#include <filesystem>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "files/scratch_folder.h"
#include "platform/folder_lock.h"
#include "platform/utf8_path.h"
#include "report/booking_report.h"
#include "run/output_name.h"

namespace tvdispo {

namespace {

const std::string report_key = "config.json: general.file_report";

// Refuses the report's name, saying what it collides with and what to do.
[[noreturn]] void refuse(const std::string& report, const std::string& why) {
    throw fatal_error(report_key + " is \"" + report + "\", " + why +
                      "; give the booking report a file name of its own, such as "
                      "\"Booking report.xlsx\".");
}

// Two names of one file in the working folder, as written or in other letter
// case: Windows and macOS, and a shared folder anywhere, ignore the case, so
// "PLAN.xlsx" would replace plan.xlsx there.
bool same_name_in_any_case(const std::string& one, const std::string& other) {
    return one == other || lower_unicode(one) == lower_unicode(other);
}

// The same file: the same name (in any letter case), or (when both exist) one file.
bool names_file(const std::string& report, const std::string& input) {
    if (same_name_in_any_case(utf8_text(utf8_path(input).lexically_normal()), report))
        return true;
    std::error_code ignored;
    return std::filesystem::exists(utf8_path(report), ignored) &&
           std::filesystem::equivalent(utf8_path(report), utf8_path(input), ignored);
}

// The blanks of the profiles that tv_disp_mappings names, where they are
// given as texts; the run itself reports missing or ill-kinded ones.
std::vector<std::string> blank_paths(const config& conf) {
    std::vector<std::string> blanks;
    if (!config_has_section(conf, "tv_disp_mappings"))
        return blanks;
    config_section mappings = config_section_named(conf, "tv_disp_mappings");
    for (const std::string& tv : config_keys(mappings)) {
        value profile = config_value(mappings, tv);
        if (profile.kind != value_kind::text || !config_has_section(conf, profile.text))
            continue;
        config_section d_conf = config_section_named(conf, profile.text);
        if (!config_has(d_conf, "file_disposition_blank"))
            continue;
        value blank = config_value(d_conf, "file_disposition_blank");
        if (blank.kind == value_kind::text)
            blanks.push_back(blank.text);
    }
    return blanks;
}

// The files of the run itself in the working folder: its configuration, its
// lock (replaced by a rename, it would let a second run in) and a log file's
// name (log_....txt), whose letter case some file systems ignore.
const char* run_file_named(const std::string& report) {
    if (names_file(report, "config.json"))
        return "the name of the configuration";
    if (names_file(report, folder_lock_name))
        return "the name of the lock file that keeps a second run out";
    std::string lower = lower_unicode(report);
    if (lower.starts_with("log_") && lower.ends_with(".txt"))
        return "a name of the form of the run's log files (log_....txt)";
    return nullptr;
}

// Removes the report that an earlier run left at `path`; what the planner
// is told of it ("" when none stood there).
std::string earlier_report_removed(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        return "";
    if (std::filesystem::remove(path, error))
        return "; the earlier report \"" + path + "\" was removed, as it tells of another run";
    return "; the earlier report \"" + path + "\" could not be removed (" + error.message() +
           "): it tells of another run, not of this one";
}

}  // namespace

std::optional<std::string> report_file_name(const config& conf, const config_section& g_conf,
                                            const std::string& plan_path) {
    if (!config_has(g_conf, "file_report"))
        return std::nullopt;
    value name = config_value(g_conf, "file_report");
    if (name.kind != value_kind::text) {
        throw fatal_error(report_key + " must be a file name (a text), not " +
                          config_value_description(g_conf, "file_report") + ".");
    }
    if (std::string fault = file_name_fault(name.text); !fault.empty())
        refuse(name.text, "which cannot be a file in the working folder: " + fault);
    if (names_file(name.text, plan_path))
        refuse(name.text, "the name of the plan");
    if (const char* run_file = run_file_named(name.text))
        refuse(name.text, run_file);
    for (const std::string& blank : blank_paths(conf)) {
        if (names_file(name.text, blank))
            refuse(name.text, "the name of a profile's blank disposition");
    }
    return name.text;
}

void check_report_not_output(const std::string& report, const std::vector<std::string>& outputs) {
    for (const std::string& output : outputs) {
        if (same_name_in_any_case(report, output))
            refuse(report, "the name of an output file that the run writes");
    }
}

void remove_earlier_report(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        return;
    if (!std::filesystem::remove(path, error) && error) {
        throw fatal_error("Cannot remove the earlier booking report \"" + path +
                          "\" before the forms are replaced: " + error.message() +
                          "; it would stand beside forms it does not tell of.");
    }
}

// libxlsxwriter writes straight to the path it is given, so the workbook is
// built where no planner looks and then put in place as every output is. A
// report that cannot be written takes the earlier one away with it: that
// one tells of another run, and beside this run's forms it would mislead.
void write_booking_report(const run_record& record, const std::string& path) {
    try {
        scratch_folder scratch("report");
        std::string built = scratch.path + "/report.xlsx";
        write_as_new_file(path, write_report_workbook(record, built, path));
    } catch (const fatal_error& failure) {
        throw fatal_error(failure.what() + earlier_report_removed(path));
    }
}

}  // namespace tvdispo
