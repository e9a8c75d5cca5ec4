// tvdispo --suggest on the demo's plan and blanks alone: the configuration it
// drafts makes the demo's forms cell for cell, and no key of it is a guess.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/e2e_run.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// The demo's workbooks, without its config.json.
void copy_demo_workbooks(const fs::path& folder) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo")) {
        if (entry.path().filename() != "config.json")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    }
}

// Every form of the folder as tvdispo-cells shows it, in name order.
std::string forms_as_cells(const fs::path& folder) {
    std::string forms;
    for (const std::string& name : files_in(folder)) {
        if (name.starts_with("Dispozicija"))
            forms += run_program(TVDISPO_CELLS_BINARY, {(folder / name).string()}, folder.string())
                         .standard_output;
    }
    return forms;
}

TEST(SuggestDemo, TheDraftMakesTheDemosFormsAndGuessesNothing) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();  // the beta blank is a legacy workbook
    temp_folder folder;
    copy_demo_workbooks(folder.path());
    std::vector<std::string> before = files_in(folder.path());

    program_result suggested = run_tvdispo(folder.path(), {"--suggest"});
    ASSERT_EQ(suggested.exit_status, 0) << suggested.standard_output << suggested.standard_error;
    EXPECT_EQ(suggested.standard_error, "");
    const std::string& listing = suggested.standard_output;
    EXPECT_THAT(listing, HasSubstr("Plan: plan.xlsx\n"
                                   "Blank forms: blank_alpha.xlsx blank_beta.xls "
                                   "blank_regional.xlsx\n"));
    EXPECT_THAT(listing, Not(HasSubstr("(guess)")));
    EXPECT_THAT(listing, Not(HasSubstr("not decided")));
    EXPECT_THAT(listing, HasSubstr("  client_name_row, client_name_col: 3, 2  (sure)\n"
                                   "      cell B3 'Acme Foods' right of 'Client' (A3)\n"));
    EXPECT_THAT(listing, HasSubstr("copy it to config.json and run tvdispo --check"));

    std::vector<std::string> after = before;
    after.push_back("config.suggested.json");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(files_in(folder.path()), after) << "nothing but the draft is written";

    // The draft is read as a user's config.json is.
    config conf = read_config(folder.file("config.suggested.json"));
    EXPECT_EQ(config_text(config_section_named(conf, "general"), "cover_page_sheet"), "Cover");

    fs::copy_file(folder.file("config.suggested.json"), folder.file("config.json"));
    program_result run = run_tvdispo(folder.path());
    fs::path expected = fs::path(TVDISPO_SOURCE_FOLDER) / "tests/e2e/expected";
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_output, read_file((expected / "demo_stdout.txt").string()));
    EXPECT_EQ(forms_as_cells(folder.path()), read_file((expected / "demo_forms.txt").string()));
}

// With a config.json in the folder, and a draft from before: config.json
// stays as it was, the draft is replaced whole, and no temporary file stays.
TEST(SuggestDemo, ConfigJsonIsNeverTouchedAndTheDraftIsReplaced) {
    temp_folder folder;
    for (const char* name : {"plan.xlsx", "blank_alpha.xlsx", "blank_regional.xlsx"})
        fs::copy_file(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo" / name,
                      folder.path() / name);
    write_file(folder.file("config.json"), "{ \"mine\": true }");
    write_file(folder.file("config.suggested.json"), "old draft, longer than nothing");
    program_result suggested = run_tvdispo(
        folder.path(), {"--suggest", "plan.xlsx", "blank_alpha.xlsx", "blank_regional.xlsx"});
    // Sport Plus has no form here: a gap on where spots go.
    EXPECT_EQ(suggested.exit_status, 3) << suggested.standard_output << suggested.standard_error;
    EXPECT_THAT(suggested.standard_output,
                HasSubstr("  sport plus: not decided (it decides where spots go)\n"));
    EXPECT_THAT(suggested.standard_output, Not(HasSubstr("Plan: ")))
        << "named files are not announced as found";
    EXPECT_EQ(read_file(folder.file("config.json")), "{ \"mine\": true }");
    config conf = read_config(folder.file("config.suggested.json"));
    EXPECT_FALSE(config_mapping_entry(conf, "tv_disp_mappings", "sport plus"));
    EXPECT_EQ(config_mapping_entry(conf, "tv_disp_mappings", "tv aurora"), "alpha_disp");
    EXPECT_EQ(files_in(folder.path()),
              (std::vector<std::string>{"blank_alpha.xlsx", "blank_regional.xlsx", "config.json",
                                        "config.suggested.json", "plan.xlsx"}));
}

// In a folder where the demo ran, the forms and the booking report that the
// run made are no blanks: the draft is the same as before the run.
TEST(SuggestDemo, TheRunsOwnOutputsAreLeftAside) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder;
    copy_demo_workbooks(folder.path());
    program_result before_run = run_tvdispo(folder.path(), {"--suggest"});
    std::string draft = read_file(folder.file("config.suggested.json"));
    fs::copy_file(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo/config.json",
                  folder.path() / "config.json");
    ASSERT_EQ(run_tvdispo(folder.path()).exit_status, 0);
    ASSERT_TRUE(fs::exists(folder.path() / "Booking report.xlsx"));
    program_result after_run = run_tvdispo(folder.path(), {"--suggest"});
    EXPECT_EQ(after_run.exit_status, 0) << after_run.standard_output;
    EXPECT_EQ(after_run.standard_output, before_run.standard_output);
    EXPECT_EQ(read_file(folder.file("config.suggested.json")), draft);
}

}  // namespace
}  // namespace tvdispo::testing
