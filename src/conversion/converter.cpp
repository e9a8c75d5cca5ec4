#include "conversion/converter.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "errors/fatal_error.h"
#include "platform/child_process.h"
#include "platform/file_url.h"
#include "platform/utf8_path.h"

namespace tvdispo {

int conversion_time_limit(const conversion_settings& settings, std::size_t files) {
    std::size_t further = files > 1 ? files - 1 : 0;
    return settings.time_limit_seconds + static_cast<int>(further) * settings.further_file_seconds;
}

conversion_folder::conversion_folder() : path(utf8_path(scratch.path)) {
    make_folder(path / "tmp");
}

void make_folder(const std::filesystem::path& path) {
    std::error_code fault;
    if (!std::filesystem::create_directory(path, fault)) {
        throw fatal_error("Cannot make the folder " + utf8_text(path) + ": " + fault.message());
    }
}

std::optional<std::string> converter_program(const conversion_settings& settings) {
    return find_program(settings.program);
}

namespace {

// The signal that LibreOffice's own crash report names ("Fatal exception:
// Signal 25", then a backtrace), or 0 when `output` holds none: it catches a
// fatal signal, prints the report and ends with an exit status.
int reported_crash_signal(const std::string& output) {
    const std::string mark = "Fatal exception: Signal ";
    std::size_t at = output.find(mark);
    if (at == std::string::npos)
        return 0;
    int number = 0;
    for (at += mark.size();
         at < output.size() && std::isdigit(static_cast<unsigned char>(output[at])); ++at) {
        number = number * 10 + (output[at] - '0');
        if (number > 1000)
            return 0;
    }
    return number;
}

// The last line of `output` that says something (LibreOffice's warnings
// about its Java runtime do not), on one line and at most 200 bytes.
std::string last_line(const std::string& output) {
    std::string line;
    std::size_t end = output.size();
    while (end > 0) {
        std::size_t start = output.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::string candidate = output.substr(start, end - start);
        end = start > 0 ? start - 1 : 0;
        for (char& character : candidate) {
            if (static_cast<unsigned char>(character) < 0x20)
                character = ' ';
        }
        while (!candidate.empty() && candidate.back() == ' ')
            candidate.pop_back();
        if (!candidate.empty() && !candidate.starts_with("Warning: failed to launch javaldx")) {
            line = candidate;
            break;
        }
    }
    if (line.size() > 200)
        line = line.substr(0, 200) + "...";
    return line;
}

// The path as an absolute path: a relative TMPDIR ("-x") would otherwise
// give paths that the converter reads as options, or against its own
// working folder.
std::string absolute_text(const std::filesystem::path& path) {
    std::error_code fault;
    std::filesystem::path absolute = std::filesystem::absolute(path, fault);
    return utf8_text(fault ? path : absolute);
}

// Starts the converter on the call's files and waits for it within the limit.
child_end run_converter(const conversion_call& call, int time_limit_seconds) {
    child_settings child;
    child.arguments = {
        "--headless",
        "--norestore",
        "-env:UserInstallation=" + file_url(absolute_text(call.folder.path / "profile")),
        "--convert-to",
        call.format,
        "--outdir",
        absolute_text(call.out)};
    for (const std::filesystem::path& input : call.inputs)
        child.arguments.push_back(absolute_text(input));
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        child.environment_changes.push_back(std::string(name) + "=" +
                                            absolute_text(call.folder.path / "tmp"));
    child.output_path = utf8_text(call.said);
    child.private_folder = utf8_text(call.folder.path);
    child.time_limit_seconds = time_limit_seconds;
    return run_with_time_limit(call.program, child);
}

}  // namespace

conversion_result converter_convert(const conversion_call& call) {
    conversion_result result;
    result.time_limit_seconds = conversion_time_limit(call.settings, call.inputs.size());
    result.end = run_converter(call, result.time_limit_seconds);
    bool ended = result.end.outcome == child_outcome::ended;
    for (const std::filesystem::path& input : call.inputs) {
        converted_file& file = result.files.emplace_back();
        std::filesystem::path output = call.out / input.stem();
        output += "." + call.format;
        std::error_code fault;
        if (ended && std::filesystem::is_regular_file(output, fault)) {
            file.output = output;
            continue;
        }
        // A stopped call may have left a file halfway written.
        std::filesystem::remove(output, fault);
        file.reason =
            ended ? "LibreOffice did not convert it." + converter_said(result.end, call.said)
                  : "LibreOffice did not convert it within " +
                        std::to_string(result.time_limit_seconds) + " seconds and was stopped.";
    }
    return result;
}

std::string converter_said(const child_end& end, const std::filesystem::path& said) {
    std::ifstream in(said, std::ios::binary);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    child_end crash = end;
    if (int reported = reported_crash_signal(output); reported != 0 && end.signal == 0)
        crash = {end.outcome, 0, reported};
    if (crash.signal != 0) {
        return " LibreOffice " + child_end_text(crash) +
               "; a file-size or memory limit set for the run (ulimit) can cause this.";
    }
    std::string text;
    if (end.exit_status != 0)
        text = " LibreOffice " + child_end_text(end) + ".";
    std::string line = last_line(output);
    if (!line.empty())
        text += " LibreOffice said: \"" + line + "\".";
    return text;
}

}  // namespace tvdispo
