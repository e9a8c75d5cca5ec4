// save_as_legacy: the filled form at the ".xls" name a real legacy workbook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;

const std::string alpha = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";
const std::string beta = "Dispozicija BETA  - Acme Cola 1.2.2024-29.2.2024";
const std::string legacy_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// Two legacy profiles; alpha asks for a real .xls, beta does not.
campaign_fixture two_legacy_profiles() {
    campaign_fixture campaign = default_campaign();
    campaign.plan_sheets[0].spots = {fixture_spot{}, {"TV Two", "Film", "21:00-22:00", 7, "B"}};
    fixture_profile first = make_profile("alpha_disp", {"TV One"}, "blank_alpha.xls");
    fixture_profile second = make_profile("beta_disp", {"TV Two"}, "blank_beta.xls");
    first.legacy_blank = second.legacy_blank = true;
    first.extra_json = "\"save_as_legacy\": true";
    campaign.profiles = {first, second};
    return campaign;
}

watched_run_options converter_first(const temp_folder& programs, const temp_folder& system_temp) {
    watched_run_options options;
    options.environment_changes = {"PATH=" + programs.path().string() + ":/usr/bin:/bin",
                                   "TMPDIR=" + system_temp.path().string()};
    return options;
}

// A cell of `path` as LibreOffice reads it: converted to .xlsx, then read.
std::string cell_through_libreoffice(const std::string& path, const std::string& sheet, int row,
                                     int column) {
    temp_folder out;
    fs::copy_file(path, out.file("form.xls"));
    std::string converted = soffice_convert(out.file("form.xls"), "xlsx", out.path().string());
    return workbook_cell_text(converted, sheet, row, column);
}

TEST(LegacySave, FormAtTheXlsNameIsALegacyWorkbookHoldingTheLabels) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    watched_folder folder;
    write_campaign(two_legacy_profiles(), folder.work());
    temp_folder programs, system_temp;
    std::string starts = programs.file("starts");
    write_counting_soffice(programs.path().string(), starts, "");

    watched_run_result result =
        folder.run({"config.json", "plan.xlsx", "blank_alpha.xls", "blank_beta.xls"}, 120,
                   converter_first(programs, system_temp));

    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    EXPECT_EQ(read_file(starts), "start 2 0\nstart 1 0\nstart 1 0\n")
        << "the blanks, then the form to .xls, then the .xls read back";
    EXPECT_EQ(read_file(folder.file(alpha + ".xls")).substr(0, 8), legacy_signature);
    EXPECT_EQ(cell_through_libreoffice(folder.file(alpha + ".xls"), "TV One", 3, 8), "A");
    EXPECT_EQ(cell_through_libreoffice(folder.file(alpha + ".xls"), "TV One", 3, 2), "News");
    EXPECT_EQ(workbook_cell_text(folder.file(alpha + ".xlsx"), "TV One", 3, 8), "None")
        << "the converted blank beside it stays unfilled";
    EXPECT_EQ(read_file(folder.file(beta + ".xls")).substr(0, 2), "PK")
        << "without the key the form stays in the modern format";
    EXPECT_EQ(workbook_cell_text(folder.file(beta + ".xls"), "TV Two", 3, 10), "B");
    EXPECT_EQ(result.processes_left, std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(system_temp.path()));
    std::vector<std::string> files = files_in(folder.work());
    std::erase_if(files, [](const std::string& name) { return name.starts_with("log_"); });
    EXPECT_EQ(files, (std::vector<std::string>{alpha + ".xls", alpha + ".xlsx", beta + ".xls",
                                               beta + ".xlsx", "blank_alpha.xls", "blank_beta.xls",
                                               "config.json", "plan.xlsx"}));
}

// Whatever goes wrong on the way back to .xls, the modern form stays at the
// name, filled, and the run ends with a message that says so.
TEST(LegacySave, FailedBackConversionLeavesTheModernForm) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    campaign_fixture campaign = two_legacy_profiles();
    temp_folder made;
    write_campaign(campaign, made.path());
    const std::string start = "The filled disposition \"" + alpha +
                              ".xls\" of \"alpha_disp\" could not be saved as a legacy .xls "
                              "workbook (save_as_legacy): ";
    const std::string end = " It stays at that name in the .xlsx format.\n";
    const std::string to_legacy = "[[ \" ${options[*]} \" == *' --convert-to xls '* ]]";
    struct failure {
        std::string what;
        std::string rule;
        std::string reason;
    };
    const failure failures[] = {
        {"no .xls written", to_legacy + " && { echo 'Error: no export filter'; exit 0; }",
         "LibreOffice did not convert it. LibreOffice said: \"Error: no export filter\"."},
        {"an .xlsx under the .xls name",
         to_legacy + " && { cp \"${inputs[0]}\" \"$out/form-1.xls\"; exit 0; }",
         "what LibreOffice wrote is not a legacy workbook."},
        {"a label lost on the way",
         "if [[ ${inputs[0]} == */form-1.xls ]]; then '" + soffice_path() +
             "' \"${options[@]}\" \"${inputs[@]}\"; cp '" + alpha +
             ".xlsx' \"$out/form-1.xlsx\"; exit 0; fi",
         "it would lose data: sheet 'TV One', cell H3 holds \"A\" in the form but empty in the "
         ".xls copy."},
    };
    for (const failure& each : failures) {
        watched_folder folder;
        for (const std::string& name : files_in(made.path()))
            fs::copy_file(made.file(name), folder.file(name));
        temp_folder programs, system_temp;
        write_counting_soffice(programs.path().string(), programs.file("starts"), each.rule);

        watched_run_result result =
            folder.run({"config.json", "plan.xlsx", "blank_alpha.xls", "blank_beta.xls"}, 120,
                       converter_first(programs, system_temp));

        EXPECT_EQ(result.run.exit_status, 1) << each.what;
        EXPECT_EQ(result.run.standard_error, start + each.reason + end) << each.what;
        EXPECT_EQ(read_file(folder.file(alpha + ".xls")).substr(0, 2), "PK") << each.what;
        EXPECT_EQ(workbook_cell_text(folder.file(alpha + ".xls"), "TV One", 3, 8), "A")
            << each.what;
        EXPECT_EQ(result.processes_left, std::vector<std::string>{}) << each.what;
        EXPECT_TRUE(fs::is_empty(system_temp.path())) << each.what;
        EXPECT_EQ(files_in(folder.work()).size(), 9u) << each.what << ": nothing temporary left";
    }
}

}  // namespace
}  // namespace tvdispo::testing
