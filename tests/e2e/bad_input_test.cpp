// Hostile or broken inputs: a clear fatal error, exit status 1, no crash,
// and nothing written outside the working folder or over an input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string alpha_february = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t found = text.find(from);
    if (found == std::string::npos)
        throw std::logic_error("no " + from);
    return text.replace(found, from.size(), to);
}

// No output workbook and no temporary file stand in `folder`.
void expect_no_outputs(const fs::path& folder, const std::string& what) {
    for (const std::string& name : files_in(folder)) {
        EXPECT_FALSE(name.starts_with("Dispozicija ") && fs::is_regular_file(folder / name))
            << what << ": " << name;
        EXPECT_FALSE(name.starts_with(".tvdispo")) << what << ": " << name;
    }
}

struct bad_input {
    const char* what;
    std::function<void(campaign_fixture&)> change_campaign;
    std::function<void(const temp_folder&)> change_folder;  // after the campaign is written
    std::string message;                                    // a part of standard error
};

void expect_fatal(const bad_input& input) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    if (input.change_campaign)
        input.change_campaign(campaign);
    write_campaign(campaign, folder.path());
    if (input.change_folder)
        input.change_folder(folder);
    std::string plan_before = read_file(folder.file("plan.xlsx"));

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 1) << input.what << ": " << result.standard_error;
    EXPECT_THAT(result.standard_error, HasSubstr(input.message)) << input.what;
    EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\0'), 0);
    expect_no_outputs(folder.path(), input.what);
    EXPECT_EQ(read_file(folder.file("plan.xlsx")), plan_before) << input.what;
}

TEST(BadInput, OutputNamesThatAreNoPlainFileName) {
    const bad_input inputs[] = {
        {"a slash in the client", [](campaign_fixture& c) { c.client = "sub/x"; }, nullptr,
         "The output file name \"Dispozicija ALPHA  - sub/x Cola 1.2.2024-29.2.2024.xlsx\" cannot "
         "be a file in the working folder: it holds a \"/\""},
        {"a path climbing out in the brand",
         [](campaign_fixture& c) { c.brand = "../../../tmp/escape"; }, nullptr, "it holds a \"/\""},
        {"a NUL in the profile name",
         [](campaign_fixture& c) { c.profiles[0].name = std::string("alpha\0_disp", 11); }, nullptr,
         "\"Dispozicija ALPHA\\0  - Acme Cola 1.2.2024-29.2.2024.xlsx\" cannot be a file in the "
         "working folder: it holds a NUL character"},
        {"a profile name too long for a file name",
         [](campaign_fixture& c) { c.profiles[0].name = std::string(300, 'p'); }, nullptr,
         "it is longer than a file name may be"},
    };
    for (const bad_input& input : inputs) {
        expect_fatal(input);
    }
    // A folder that the slash would lead into must not receive the output either.
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.client = "sub/x";
    write_campaign(campaign, folder.path());
    fs::create_directory(folder.file("Dispozicija ALPHA  - sub"));
    run_tvdispo(folder.path());
    EXPECT_TRUE(fs::is_empty(folder.file("Dispozicija ALPHA  - sub")));
}

TEST(BadInput, ClientOrBrandThatIsNotText) {
    const bad_input inputs[] = {
        {"a number as client",
         [](campaign_fixture& c) {
             c.edit_cover = [](xlsx_builder& book, lxw_worksheet* ws) {
                 book.number(ws, 1, 2, 12);
             };
         },
         nullptr,
         "The client name on the cover page must be text to build the output file name, not the "
         "number 12"},
        {"a date as brand",
         [](campaign_fixture& c) {
             c.edit_cover = [](xlsx_builder& book, lxw_worksheet* ws) {
                 book.date(ws, 2, 2, 2024, 2, 3);
             };
         },
         nullptr, "The brand name on the cover page must be text"},
    };
    for (const bad_input& input : inputs)
        expect_fatal(input);
}

TEST(BadInput, PathsWithNulInConfig) {
    for (const char* key : {"file_plan", "file_disposition_blank"}) {
        temp_folder folder;
        campaign_fixture campaign = default_campaign();
        write_campaign(campaign, folder.path());
        std::string config = campaign_config_json(campaign);
        config = std::string(key) == "file_plan"
                     ? replaced(config, "\"plan.xlsx\"", "\"plan.xlsx\\u0000.txt\"")
                     : replaced(config, "\"blank_alpha.xlsx\"", "\"blank_alpha.xlsx\\u0000.txt\"");
        write_file(folder.file("config.json"), config);
        program_result result = run_tvdispo(folder.path());
        EXPECT_EQ(result.exit_status, 1) << key;
        EXPECT_THAT(result.standard_error, HasSubstr(key));
        expect_no_outputs(folder.path(), key);
    }
}

TEST(BadInput, BlanksThatCannotBeCopied) {
    const bad_input inputs[] = {
        {"a device as modern blank",
         [](campaign_fixture& c) {
             c.profiles[0].blank = "zero.xlsx";
             c.profiles[0].write_blank = false;
         },
         [](const temp_folder& f) { fs::create_symlink("/dev/zero", f.file("zero.xlsx")); },
         "The blank disposition \"zero.xlsx\" is not a regular file"},
        {"a device as legacy blank",
         [](campaign_fixture& c) {
             c.profiles[0].blank = "/dev/zero";
             c.profiles[0].write_blank = false;
         },
         nullptr, "The blank disposition \"/dev/zero\" is not a regular file"},
        {"a FIFO as blank", [](campaign_fixture& c) { c.profiles[0].write_blank = false; },
         [](const temp_folder& f) { mkfifo(f.file("blank_alpha.xlsx").c_str(), 0600); },
         "The blank disposition \"blank_alpha.xlsx\" is not a regular file"},
        {"a missing blank", [](campaign_fixture& c) { c.profiles[0].write_blank = false; }, nullptr,
         "The blank disposition \"blank_alpha.xlsx\" cannot be read"},
        {"a text file named .xls",
         [](campaign_fixture& c) {
             c.profiles[0].blank = "blank.xls";
             c.profiles[0].write_blank = false;
         },
         [](const temp_folder& f) { write_file(f.file("blank.xls"), "Show;Time\nNews;20:00\n"); },
         "The blank disposition \"blank.xls\" is neither a legacy Excel workbook (.xls) nor an "
         ".xlsx workbook"},
    };
    for (const bad_input& input : inputs)
        expect_fatal(input);
}

TEST(BadInput, OutputPathThatIsAnInput) {
    const bad_input inputs[] = {
        {"last month's filled form kept as the blank",
         [](campaign_fixture& c) { c.profiles[0].blank = alpha_february; }, nullptr,
         "The output file \"" + alpha_february + "\" is the same file as the blank disposition"},
        {"a hard link of the plan at the output path", nullptr,
         [](const temp_folder& f) {
             fs::create_hard_link(f.file("plan.xlsx"), f.file(alpha_february));
         },
         "The output file \"" + alpha_february + "\" is the same file as the plan \"plan.xlsx\""},
    };
    for (const bad_input& input : inputs) {
        temp_folder folder;
        campaign_fixture campaign = default_campaign();
        if (input.change_campaign)
            input.change_campaign(campaign);
        write_campaign(campaign, folder.path());
        if (input.change_folder)
            input.change_folder(folder);
        std::string output_before = read_file(folder.file(alpha_february));
        program_result result = run_tvdispo(folder.path());
        EXPECT_EQ(result.exit_status, 1) << input.what;
        EXPECT_THAT(result.standard_error, HasSubstr(input.message)) << input.what;
        EXPECT_EQ(read_file(folder.file(alpha_february)), output_before) << input.what;
    }
}

TEST(BadInput, FolderAtOutputPathIsLeftAlone) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    fs::create_directory(folder.file(alpha_february));
    write_file(folder.file(alpha_february + "/inside.txt"), "kept");
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error,
                HasSubstr("Cannot write the output file \"" + alpha_february));
    EXPECT_EQ(read_file(folder.file(alpha_february + "/inside.txt")), "kept");
    expect_no_outputs(folder.path(), "folder at the output path");
}

TEST(BadInput, SymlinkAtOutputPathIsReplacedNotWrittenThrough) {
    temp_folder folder, elsewhere;
    campaign_fixture campaign = default_campaign();
    write_campaign(campaign, folder.path());
    write_file(elsewhere.file("precious.xlsx"), "precious");
    fs::create_symlink(elsewhere.file("precious.xlsx"), folder.file(alpha_february));
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(read_file(elsewhere.file("precious.xlsx")), "precious");
    EXPECT_FALSE(fs::is_symlink(folder.file(alpha_february)));
    fixture_cell where = spot_cell(campaign, campaign.plan_sheets[0].spots[0]);
    EXPECT_EQ(workbook_cell_text(folder.file(alpha_february), where.sheet, where.row, where.column),
              "A");
}

TEST(BadInput, DotsInsideNamesAreHarmless) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.client = "..";
    campaign.brand = "..";
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_TRUE(
        fs::is_regular_file(folder.file("Dispozicija ALPHA  - .. .. 1.2.2024-29.2.2024.xlsx")));
}

TEST(BadInput, LogFileThatCannotBeWritten) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.path().c_str(), W_OK) == 0) {
        fs::permissions(folder.path(), fs::perms::owner_all);
        GTEST_SKIP() << "this user may write into a read-only folder (root)";
    }
    program_result result = run_tvdispo(folder.path());
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "-----------------------------------\n")
        << "the line stands on standard output before the log fails";
    EXPECT_THAT(result.standard_error, HasSubstr("log_"));
}

// A mapping that names a section the file lacks: the message says which
// mapping named it.
TEST(BadInput, MappingsThatNameMissingSections) {
    auto renaming = [](const std::string& from, const std::string& to) {
        return [from, to](const temp_folder& f) {
            write_file(f.file("config.json"), replaced(read_file(f.file("config.json")), from, to));
        };
    };
    const bad_input inputs[] = {
        {"plan profile missing", nullptr, renaming("\"plan_profile\": {", "\"other\": {"),
         "config.json: the section \"plan_profile\" that sheet_plan_mappings names is missing"},
        {"disposition profile missing", nullptr, renaming("\"alpha_disp\":", "\"other\":"),
         "config.json: the section \"alpha_disp\" that tv_disp_mappings names is missing"},
    };
    for (const bad_input& input : inputs)
        expect_fatal(input);
}

TEST(BadInput, MissingOrBrokenConfigAndPlan) {
    const bad_input inputs[] = {
        {"no config.json", nullptr, [](const temp_folder& f) { fs::remove(f.file("config.json")); },
         "config.json"},
        {"config.json not JSON", nullptr,
         [](const temp_folder& f) { write_file(f.file("config.json"), "{\"general\": }"); },
         "config.json"},
        {"plan that is no workbook", nullptr,
         [](const temp_folder& f) { write_file(f.file("plan.xlsx"), "not a workbook"); },
         "plan.xlsx"},
    };
    for (const bad_input& input : inputs) {
        temp_folder folder;
        write_campaign(default_campaign(), folder.path());
        input.change_folder(folder);
        program_result result = run_tvdispo(folder.path());
        EXPECT_EQ(result.exit_status, 1) << input.what;
        EXPECT_THAT(result.standard_error, HasSubstr(input.message)) << input.what;
        EXPECT_EQ(result.standard_output, "") << input.what;
        EXPECT_TRUE(log_files_in(folder.path()).empty()) << input.what;
    }
}

}  // namespace
}  // namespace tvdispo::testing
