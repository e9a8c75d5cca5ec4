#include "support/schema_check.h"

#include <cstdlib>
#include <filesystem>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

namespace {

std::string schema_path() {
    return shared_folder() + "/schemas/ecma376/sml.xsd";
}

std::string without_space_preserve(std::string xml) {
    const std::string preserve = " xml:space=\"preserve\"";
    for (std::size_t at; (at = xml.find(preserve)) != std::string::npos;) {
        xml.erase(at, preserve.size());
    }
    return xml;
}

}  // namespace

// Looks along PATH, as a shell would.
std::optional<std::string> xmllint_path() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / "xmllint";
        if (end > start && std::filesystem::exists(candidate))
            return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

std::string schema_check_absence() {
    if (!xmllint_path())
        return "skipped: xmllint (libxml2-utils) is not installed";
    return schema_absence();
}

namespace {

// Marks the running test skipped when parts cannot be checked, and says so.
// GTEST_SKIP returns from this helper alone: the test goes on, and is
// reported as skipped unless a check fails.
bool schema_check_possible(const std::string& what = "") {
    const std::string absence = schema_check_absence();
    if (absence.empty())
        return true;
    [&] { GTEST_SKIP() << absence << (what.empty() ? "" : " (" + what + ")"); }();
    return false;
}

}  // namespace

void expect_schema_valid(const std::string& xml, const std::string& what) {
    if (schema_check_possible(what))
        EXPECT_EQ(schema_errors(xml), "") << what;
}

std::string schema_errors(const std::string& xml) {
    if (!schema_check_possible())
        return "";
    temp_folder folder;
    write_file(folder.file("part.xml"), without_space_preserve(xml));
    program_result result = run_program(
        *xmllint_path(), {"--noout", "--schema", schema_path(), folder.file("part.xml")},
        folder.path().string());
    if (result.exit_status == 0)
        return "";
    return result.standard_error.empty() ? "xmllint failed" : result.standard_error;
}

std::vector<bool> schema_valid_each(const std::vector<std::string>& xmls) {
    if (!schema_check_possible())
        return std::vector<bool>(xmls.size(), true);
    std::optional<std::string> xmllint = xmllint_path();
    temp_folder folder;
    std::vector<std::string> arguments = {"--noout", "--schema", schema_path()};
    for (std::size_t i = 0; i < xmls.size(); ++i) {
        arguments.push_back(folder.file("part" + std::to_string(i) + ".xml"));
        write_file(arguments.back(), without_space_preserve(xmls[i]));
    }
    program_result result = run_program(*xmllint, arguments, folder.path().string(), 600);
    std::vector<bool> valid;
    for (std::size_t i = 0; i < xmls.size(); ++i) {
        std::string verdict = folder.file("part" + std::to_string(i) + ".xml") + " validates\n";
        valid.push_back(result.standard_error.find(verdict) != std::string::npos);
    }
    return valid;
}

}  // namespace tvdispo::testing
