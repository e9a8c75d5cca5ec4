#include "run/converter.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "cells/fatal_error.h"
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

bool converter_run(const std::string& program, const conversion_folder& folder,
                   const std::vector<std::filesystem::path>& inputs, const std::string& format,
                   const std::filesystem::path& out, const std::filesystem::path& said,
                   int time_limit_seconds) {
    child_settings child;
    child.arguments = {"--headless",
                       "--norestore",
                       "-env:UserInstallation=" + file_url(utf8_text(folder.path / "profile")),
                       "--convert-to",
                       format,
                       "--outdir",
                       utf8_text(out)};
    for (const std::filesystem::path& input : inputs)
        child.arguments.push_back(utf8_text(input));
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        child.environment_changes.push_back(std::string(name) + "=" +
                                            utf8_text(folder.path / "tmp"));
    child.output_path = utf8_text(said);
    child.time_limit_seconds = time_limit_seconds;
    return run_with_time_limit(program, child) == run_outcome::ended;
}

std::string converter_said(const std::filesystem::path& said) {
    std::ifstream in(said, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (text.size() > 500)
        text = "..." + text.substr(text.size() - 500);
    return text.empty() ? "" : " LibreOffice said: " + text;
}

}  // namespace tvdispo
