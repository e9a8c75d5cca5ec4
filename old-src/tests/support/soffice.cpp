#include "support/soffice.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

std::string soffice_path() {
    const char* path = getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/soffice";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

std::string soffice_convert(const std::string& source, const std::string& extension,
                            const std::string& out_folder) {
    temp_folder profile;
    std::string source_path = std::filesystem::absolute(source).string();
    std::string out_path = std::filesystem::absolute(out_folder).string();
    program_result result = run_program(
        soffice_path(),
        {"--headless", "--norestore", "-env:UserInstallation=file://" + profile.file("profile"),
         "--convert-to", extension, "--outdir", out_path, source_path},
        out_path);
    std::filesystem::path converted =
        std::filesystem::path(out_path) / std::filesystem::path(source_path).stem();
    converted += "." + extension;
    if (!std::filesystem::exists(converted)) {
        throw std::runtime_error("soffice did not convert " + source_path + ": " +
                                 result.standard_output + result.standard_error);
    }
    return converted.string();
}

}  // namespace tvdispo::testing
