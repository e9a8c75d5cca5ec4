#include "support/schema_check.h"

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

std::optional<std::string> xmllint_path() {
    for (const char* candidate : {"/usr/bin/xmllint", "/usr/local/bin/xmllint"}) {
        if (std::filesystem::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::string schema_errors(const std::string& xml) {
    std::optional<std::string> xmllint = xmllint_path();
    if (!xmllint)
        return "xmllint is not installed";
    std::string stripped = xml;
    const std::string preserve = " xml:space=\"preserve\"";
    for (std::size_t at; (at = stripped.find(preserve)) != std::string::npos;) {
        stripped.erase(at, preserve.size());
    }
    temp_folder folder;
    write_file(folder.file("part.xml"), stripped);
    std::string schema = shared_folder() + "/schemas/ecma376/sml.xsd";
    program_result result = run_program(
        *xmllint, {"--noout", "--schema", schema, folder.file("part.xml")}, folder.path().string());
    if (result.exit_status == 0)
        return "";
    return result.standard_error.empty() ? "xmllint failed" : result.standard_error;
}

}  // namespace tvdispo::testing
