#pragma once
// LibreOffice headless as the run's converter between the legacy (.xls) and
// the modern (.xlsx) workbook formats. Every call works in a private folder:
// its own LibreOffice profile, so that an instance the user has open cannot
// take the job over; its temporary files (TMPDIR, TMP, TEMP); the files it
// converts under neutral names, so that no text of the plan or the
// configuration reaches its command line. It runs without a shell, in its
// own process group, and never outlives the run (child_process.h).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/scratch_folder.h"
#include "platform/child_process.h"

namespace tvdispo {

struct conversion_settings {
    std::string program = "soffice";  // looked up on PATH at the time of the call
    // One call may take this long for its first file: LibreOffice's start
    // with a fresh profile is the slow part, and on a loaded machine it can
    // take tens of seconds.
    int time_limit_seconds = 120;
    // ... and this much longer for each further file of the same call,
    // which only loads and saves a workbook.
    int further_file_seconds = 30;
};

// The time limit of one call that converts `files` files.
int conversion_time_limit(const conversion_settings& settings, std::size_t files);

// A private folder (scratch_folder.h) with the subfolder "tmp" for the
// converter's temporary files. Fatal error when it cannot be made.
struct conversion_folder {
    scratch_folder scratch{"conversion"};
    std::filesystem::path path;
    conversion_folder();
};

// Makes the folder `path`; fatal error naming it when it cannot be made.
void make_folder(const std::filesystem::path& path);

// The converter's executable on PATH; nullopt when there is none.
std::optional<std::string> converter_program(const conversion_settings& settings);

// One converter call: every file of `inputs` (files in `folder`) converted
// into the format `format` ("xlsx", "xls"), each written into the existing
// folder `out` under its own stem; what the converter prints goes into
// `said`. It may take conversion_time_limit(settings, inputs.size()) seconds.
struct conversion_call {
    std::string program;  // from converter_program
    const conversion_folder& folder;
    std::vector<std::filesystem::path> inputs;
    std::string format;
    std::filesystem::path out;
    std::filesystem::path said;
    conversion_settings settings;
};

// What became of one file of a call: the file written, or why there is none.
struct converted_file {
    std::filesystem::path output;  // empty: not converted
    std::string reason;            // then why not, for a message
};

// How a call ended (timed_out: it overran its time limit and was stopped),
// its limit, and what became of each file, in the order of its inputs.
struct conversion_result {
    child_end end;
    int time_limit_seconds = 0;
    std::vector<converted_file> files;
};

// Runs the call. LibreOffice ends normally also when it could not load a
// file: only the file it did not write tells. A file is converted when the
// call ended within its limit and a regular file stands at its output path;
// otherwise whatever a stopped call left there halfway is removed, and the
// reason reads "LibreOffice did not convert it." with what converter_said
// tells, or "LibreOffice did not convert it within N seconds and was
// stopped." Fatal error when the converter cannot be started at all.
conversion_result converter_convert(const conversion_call& call);

// What a converter call that ended as `end` and printed `said` tells a
// planner, for a message about a file it did not convert: that it crashed or
// was stopped by a signal (its own crash report, which LibreOffice prints
// instead of dying of the signal, counts as that), with a word on the limits
// that cause it; that it ended with a failing exit status; and one short
// line of what it printed (LibreOffice said: "..."), never a crash report.
// Each part starts with a space; empty when there is nothing to tell.
std::string converter_said(const child_end& end, const std::filesystem::path& said);

}  // namespace tvdispo
