// Blanks not named .xlsx: the filled .xls and the converted, unfilled .xlsx.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string name = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";

std::string label_at(const std::string& path, const campaign_fixture& campaign) {
    fixture_cell where = spot_cell(campaign, campaign.plan_sheets[0].spots[0]);
    return workbook_cell_text(path, where.sheet, where.row, where.column);
}

TEST(LegacyBlank, FillsTheXlsCopyAndLeavesTheConvertedBlankBeside) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder, system_temp;
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].legacy_blank = true;
    write_campaign(campaign, folder.path());
    std::string blank_before = read_file(folder.file("blank_alpha.xls"));

    program_result result =
        run_tvdispo(folder.path(), {}, {"TMPDIR=" + system_temp.path().string()});

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    EXPECT_THAT(result.standard_output, HasSubstr("Filling disposition for tv tv one.\n"));
    EXPECT_EQ(label_at(folder.file(name + ".xls"), campaign), "A");
    EXPECT_EQ(label_at(folder.file(name + ".xlsx"), campaign), "None");
    EXPECT_EQ(workbook_cell_text(folder.file(name + ".xlsx"), "TV One", 3, 2), "News");
    EXPECT_EQ(read_file(folder.file("blank_alpha.xls")), blank_before);
    EXPECT_TRUE(fs::is_empty(system_temp.path())) << "no temporary folder or profile is left";
}

TEST(LegacyBlank, XlsxUnderAnotherNameNeedsNoLibreOffice) {
    temp_folder folder, no_programs;
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.XLSX";
    write_campaign(campaign, folder.path());

    program_result result = run_tvdispo(folder.path(), {}, {"PATH=" + no_programs.path().string()});

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(label_at(folder.file(name + ".xls"), campaign), "A");
    EXPECT_EQ(read_file(folder.file(name + ".xlsx")), read_file(folder.file("blank_alpha.XLSX")));
}

// The blank needs only the legacy format's signature to be taken for one, so
// this runs where LibreOffice is not installed too.
TEST(LegacyBlank, WithoutLibreOfficeEndsWithClearMessage) {
    temp_folder folder, no_programs;
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.path());
    write_file(folder.file("blank_alpha.xls"),
               std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13));

    program_result result = run_tvdispo(folder.path(), {}, {"PATH=" + no_programs.path().string()});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error, HasSubstr("Legacy .xls blanks need LibreOffice (calc)"));
    EXPECT_FALSE(fs::exists(folder.file(name + ".xlsx")));
    EXPECT_EQ(read_file(folder.file(name + ".xls")), read_file(folder.file("blank_alpha.xls")))
        << "the profile in work leaves its unfilled copy of the blank";
}

// The converters of `programs` first on PATH, and `system_temp` as the
// system's temporary folder, which the run must leave empty.
watched_run_options converter_first(const temp_folder& programs, const temp_folder& system_temp) {
    watched_run_options options;
    options.environment_changes = {"PATH=" + programs.path().string() + ":/usr/bin:/bin",
                                   "TMPDIR=" + system_temp.path().string()};
    return options;
}

// Rules of the counting converter: none; one call for several files that
// converts none of them (as one conversion per profile then does); a call
// that converts none of several files when one of them is bad.
const std::string converts_each = "";
const std::string converts_one_file_a_call = "[[ $((${#inputs[@]} + bad)) -gt 1 ]] && exit 0";
const std::string fails_whole_batch_on_bad_file =
    "[[ $bad -gt 0 && $((${#inputs[@]} + bad)) -gt 1 ]] && exit 0";

// Every stored cell with a value of every output workbook in `folder`, by
// file, sheet and coordinate.
std::map<std::string, std::string> cells_of_outputs(const fs::path& folder) {
    std::map<std::string, std::string> cells;
    for (const std::string& name : files_in(folder)) {
        if (!name.starts_with("Dispozicija "))
            continue;
        workbook book = open_workbook_cached((folder / name).string());
        for (int position = 0; position < sheet_count(book); ++position) {
            sheet ws = sheet_at(book, position);
            for (const cell& at : stored_cells(ws, {1, last_stored_row(ws), 1, 200})) {
                value v = cell_value(at);
                if (!is_empty(v))
                    cells[name + "|" + sheet_title(ws) + "|" + cell_coordinate(at)] = cell_text(v);
            }
        }
        close_workbook(book);
    }
    return cells;
}

// Three legacy profiles: alpha and gamma share one blank (gamma writes into
// its first sheet), beta has its own.
campaign_fixture three_legacy_profiles() {
    campaign_fixture campaign = default_campaign();
    campaign.plan_sheets[0].spots = {fixture_spot{},
                                     {"TV Two", "Film", "21:00-22:00", 7, "B"},
                                     {"TV Three", "News", "20:00-20:30", 9, "C"}};
    fixture_profile alpha = make_profile("alpha_disp", {"TV One"}, "blank_alpha.xls");
    fixture_profile beta = make_profile("beta_disp", {"TV Two"}, "blank_beta.xls");
    fixture_profile gamma = make_profile("gamma_disp", {"TV Three"}, "blank_alpha.xls");
    alpha.legacy_blank = beta.legacy_blank = true;
    gamma.write_blank = false;
    gamma.extra_json = "\"take_first_sheet\": true";
    campaign.profiles = {alpha, beta, gamma};
    return campaign;
}

const std::string alpha = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";
const std::string beta = "Dispozicija BETA  - Acme Cola 1.2.2024-29.2.2024";
const std::string gamma = "Dispozicija GAMMA  - Acme Cola 1.2.2024-29.2.2024";

// One converter start for the run, and the same files, cells and log as
// when each profile's blank is converted on its own.
TEST(LegacyBlank, OneConverterStartConvertsEveryBlankOfTheRun) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    watched_folder batched, one_by_one;
    write_campaign(three_legacy_profiles(), batched.work());
    for (const std::string& name : files_in(batched.work()))
        fs::copy_file(batched.file(name), one_by_one.file(name));
    const std::vector<std::string> inputs = {"config.json", "plan.xlsx", "blank_alpha.xls",
                                             "blank_beta.xls"};
    struct way {
        const watched_folder& folder;
        std::string rule;
        std::string starts;
    };
    std::vector<watched_run_result> results;
    // The two distinct blanks in one call; or that call failing, then one
    // call per profile.
    for (const way& each : {way{batched, converts_each, "start 2 0\n"},
                            way{one_by_one, converts_one_file_a_call,
                                "start 2 0\nstart 1 0\nstart 1 0\nstart 1 0\n"}}) {
        temp_folder programs, system_temp;
        std::string starts = programs.file("starts");
        write_counting_soffice(programs.path().string(), starts, each.rule);
        results.push_back(each.folder.run(inputs, 120, converter_first(programs, system_temp)));
        const watched_run_result& result = results.back();
        EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
        EXPECT_EQ(read_file(starts), each.starts) << each.rule;
        EXPECT_EQ(result.inputs_changed, std::vector<std::string>{});
        EXPECT_EQ(result.written_outside, std::vector<std::string>{});
        EXPECT_EQ(result.processes_left, std::vector<std::string>{});
        EXPECT_TRUE(fs::is_empty(system_temp.path())) << "no temporary folder or profile is left";
    }
    std::vector<std::string> expected_files = inputs;
    for (const std::string& name : {alpha, beta, gamma}) {
        expected_files.push_back(name + ".xls");
        expected_files.push_back(name + ".xlsx");
    }
    std::vector<std::string> files = files_in(batched.work());
    std::erase_if(files, [](const std::string& name) { return name.starts_with("log_"); });
    std::sort(expected_files.begin(), expected_files.end());
    EXPECT_EQ(files, expected_files);

    std::map<std::string, std::string> cells = cells_of_outputs(batched.work());
    EXPECT_EQ(cells, cells_of_outputs(one_by_one.work()));
    EXPECT_EQ(cells[alpha + ".xls|TV One|H3"], "A");
    EXPECT_EQ(cells[beta + ".xls|TV Two|J3"], "B");
    EXPECT_EQ(cells[gamma + ".xls|TV One|L3"], "C");
    EXPECT_EQ(cells.count(gamma + ".xlsx|TV One|L3"), 0u) << "the converted copy stays unfilled";
    EXPECT_EQ(only_log(batched.work()), only_log(one_by_one.work()));
    EXPECT_EQ(results[0].run.standard_output, results[1].run.standard_output);
}

// A check converts the blanks as a run does, by one start, in its private
// folder, and writes nothing.
TEST(LegacyBlank, CheckConvertsEveryBlankByOneStartAndWritesNothing) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder, programs, system_temp;
    write_campaign(three_legacy_profiles(), folder.path());
    std::vector<std::string> before = files_in(folder.path());
    std::string starts = programs.file("starts");
    write_counting_soffice(programs.path().string(), starts, converts_each);
    program_result result = run_tvdispo(folder.path(), {"--check"},
                                        {"PATH=" + programs.path().string() + ":/usr/bin:/bin",
                                         "TMPDIR=" + system_temp.path().string()});
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(read_file(starts), "start 2 0\n");
    EXPECT_EQ(files_in(folder.path()), before);
    EXPECT_TRUE(fs::is_empty(system_temp.path()));
}

// A blank that LibreOffice cannot load, whether the batch call then leaves
// out that file alone or all of them: the profiles before it are made, and
// the run ends at its turn with the message of a single conversion.
TEST(LegacyBlank, UnconvertibleBlankEndsTheRunAtItsTurn) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    campaign_fixture campaign = three_legacy_profiles();
    campaign.profiles[1].write_blank = false;
    temp_folder made;
    write_campaign(campaign, made.path());
    write_file(made.file("blank_beta.xls"),
               std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 UNCONVERTIBLE", 22));
    struct way {
        std::string rule;
        std::string starts;  // the batch, then each blank converted alone at its turn
    };
    for (const way& each :
         {way{converts_each, "start 1 1\nstart 0 1\n"},
          way{fails_whole_batch_on_bad_file, "start 1 1\nstart 1 0\nstart 0 1\n"}}) {
        watched_folder folder;
        for (const std::string& name : files_in(made.path()))
            fs::copy_file(made.file(name), folder.file(name));
        temp_folder programs, system_temp;
        std::string starts = programs.file("starts");
        write_counting_soffice(programs.path().string(), starts, each.rule);
        watched_run_result result =
            folder.run({"config.json", "plan.xlsx", "blank_alpha.xls", "blank_beta.xls"}, 120,
                       converter_first(programs, system_temp));

        EXPECT_EQ(result.run.exit_status, 1) << each.rule;
        EXPECT_EQ(result.run.standard_error,
                  "LibreOffice could not convert the blank disposition \"blank_beta.xls\" to "
                  ".xlsx. LibreOffice said: \"Error: source file could not be loaded\". Check that "
                  "the "
                  "blank opens in LibreOffice Calc, or save it as .xlsx and name that file in "
                  "config.json.\n")
            << each.rule;
        EXPECT_EQ(read_file(starts), each.starts) << each.rule;
        std::vector<std::string> files = files_in(folder.work());
        std::erase_if(files, [](const std::string& name) { return name.starts_with("log_"); });
        EXPECT_EQ(files, (std::vector<std::string>{alpha + ".xls", alpha + ".xlsx", beta + ".xls",
                                                   "blank_alpha.xls", "blank_beta.xls",
                                                   "config.json", "plan.xlsx"}))
            << each.rule;
        EXPECT_EQ(workbook_cell_text(folder.file(alpha + ".xls"), "TV One", 3, 8), "A");
        EXPECT_EQ(read_file(folder.file(beta + ".xls")), read_file(folder.file("blank_beta.xls")))
            << "the profile in work leaves its unfilled copy of the blank";
        EXPECT_EQ(only_log(folder.work()), without_progress_lines(result.run.standard_output));
        EXPECT_EQ(result.processes_left, std::vector<std::string>{});
        EXPECT_TRUE(fs::is_empty(system_temp.path()));
    }
}

}  // namespace
}  // namespace tvdispo::testing
