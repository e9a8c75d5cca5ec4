// Names that go into files, held against the rules of the system that holds
// the working folder: a client, brand or report name that this system cannot
// store as one file of the folder is refused before anything is written,
// naming the cell or the key and the character; one that it can is used as
// written. The report's name is also held against the run's own files in any
// letter case, on every system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;

#ifdef _WIN32
constexpr bool on_windows = true;
#else
constexpr bool on_windows = false;
#endif

enum class field { client, brand, report };

struct name_case {
    const char* what;
    field where;
    std::string text;
    // Part of the refusal on Windows and on POSIX; nullptr where the system
    // takes the name and the run completes.
    const char* windows_fault;
    const char* posix_fault;
};

const char* const client_cell = "The client name on the cover page (sheet Cover, cell B1)";
const char* const brand_cell = "The brand name on the cover page (sheet Cover, cell B2)";
const char* const report_key = "general.file_report";

const char* const form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";

const std::vector<name_case> name_cases = {
    // Windows reads these as a path, a stream, a pattern or a redirection.
    {"backslashes climbing out", field::client, "x\\..\\..\\escaped", "it holds a \"\\\"", nullptr},
    {"a drive colon", field::brand, "C:Cola", "it holds a \":\"", nullptr},
    {"an asterisk", field::client, "Ac*me", "it holds a \"*\"", nullptr},
    {"a question mark", field::brand, "Cola?", "it holds a \"?\"", nullptr},
    {"a double quote", field::client, "\"Acme\"", "it holds a \"\"\"", nullptr},
    {"angle brackets", field::brand, "<Cola>", "it holds a \"<\"", nullptr},
    {"a bar", field::client, "Acme|Cola", "it holds a \"|\"", nullptr},
    {"a tab", field::brand, "Co\tla", "it holds the control character U+0009", nullptr},
    {"an escape", field::client, "Ac\x1bme", "it holds the control character U+001B", nullptr},
    {"bytes that are no UTF-8", field::client, "Acme \xff\xfe", "it is not valid UTF-8 text",
     nullptr},
    // Refused on every system.
    {"a slash", field::client, "a/b", "it holds a \"/\"", "it holds a \"/\""},
    {"a slash in the brand", field::brand, "../../outside", "it holds a \"/\"", "it holds a \"/\""},
    // The report's name as a whole.
    {"a backslash into the parent folder", field::report, "..\\Booking report.xlsx",
     "it holds a \"\\\"", nullptr},
    {"the null device", field::report, "NUL.xlsx", "device name NUL", nullptr},
    {"a console in lower case", field::report, "con", "device name CON", nullptr},
    {"a port with two extensions", field::report, "com1.report.xlsx", "device name COM1", nullptr},
    {"a printer port, blank before the dot", field::report, "LPT9 .xlsx", "device name LPT9",
     nullptr},
    {"a trailing dot", field::report, "Booking report.xlsx.", "ends with a dot or a blank",
     nullptr},
    {"a trailing blank", field::report, "Booking report.xlsx ", "ends with a dot or a blank",
     nullptr},
    {"a stream of the plan", field::report, "plan.xlsx:report", "it holds a \":\"", nullptr},
    // Names like these are files on Windows too.
    {"a device name inside a longer name", field::report, "CONSOLE.xlsx", nullptr, nullptr},
    {"COM0 is no device", field::report, "COM0.xlsx", nullptr, nullptr},
    // The run's own files in other letter case, on every system.
    {"the plan in upper case", field::report, "PLAN.xlsx", "the name of the plan",
     "the name of the plan"},
    {"config.json in mixed case", field::report, "Config.JSON", "the name of the configuration",
     "the name of the configuration"},
    {"the lock in upper case", field::report, ".TVDISPO.LOCK", "the lock file", "the lock file"},
    {"a blank in upper case", field::report, "BLANK_ALPHA.XLSX", "blank disposition",
     "blank disposition"},
    {"the form in lower case", field::report,
     "dispozicija alpha  - acme cola 1.2.2024-29.2.2024.xlsx", "an output file that the run writes",
     "an output file that the run writes"},
};

// The default campaign with the case's name as its client, brand or report.
campaign_fixture campaign_with(const name_case& each) {
    campaign_fixture campaign = default_campaign();
    if (each.where == field::client)
        campaign.client = each.text;
    if (each.where == field::brand)
        campaign.brand = each.text;
    if (each.where == field::report)
        campaign.general_extra_json = "\"file_report\": " + json_text(each.text);
    return campaign;
}

// Where a refusal of the case's name says the name stands: its cell, or the key.
const char* place_of(field where) {
    return where == field::client ? client_cell : where == field::brand ? brand_cell : report_key;
}

TEST(FileNames, ByTheRulesOfThisSystem) {
    for (const name_case& each : name_cases) {
        SCOPED_TRACE(each.what);
        temp_folder folder;
        write_campaign(campaign_with(each), folder.path());
        std::vector<std::string> inputs = files_in(folder.path());
        program_result result = run_tvdispo(folder.path());
        const char* fault = on_windows ? each.windows_fault : each.posix_fault;
        if (fault == nullptr) {
            EXPECT_EQ(result.exit_status, 0) << result.standard_error;
            if (each.where == field::report) {
                EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(each.text)));
            }
            continue;
        }
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_THAT(result.standard_error, HasSubstr(place_of(each.where)));
        EXPECT_THAT(result.standard_error, HasSubstr(fault));
        EXPECT_EQ(files_in(folder.path()), inputs) << "nothing is written";
        EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.xlsx"));
    }
}

// A form's name is checked for every profile before the first form is
// written, so a second profile's name cannot leave the first one's form.
TEST(FileNames, AProfileNameIsRefusedBeforeAnyForm) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot later;
    later.station = "TV Two";
    campaign.plan_sheets[0].spots.push_back(later);
    campaign.profiles.push_back(
        make_profile(on_windows ? "beta:disp" : "beta/disp", {"TV Two"}, "blank_beta.xlsx"));
    write_campaign(campaign, folder.path());
    std::vector<std::string> inputs = files_in(folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error,
                HasSubstr(std::string("config.json: the disposition profile \"") +
                          (on_windows ? "beta:disp" : "beta/disp") +
                          "\" (named in tv_disp_mappings) cannot go into the output file name"));
    EXPECT_THAT(result.standard_error, HasSubstr(on_windows ? "\":\"" : "\"/\""));
    EXPECT_EQ(files_in(folder.path()), inputs);
    EXPECT_FALSE(std::filesystem::exists(folder.file(form)));
}

}  // namespace
}  // namespace tvdispo::testing
