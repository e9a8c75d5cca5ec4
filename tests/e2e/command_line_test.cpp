// The command line: --help, --version, a campaign folder or its config.json
// (what dropping it on the program gives), and anything else refused
// untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;

TEST(CommandLine, HelpAndVersionAnswerAndTouchNothing) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    std::vector<std::string> before = files_in(folder.path());

    program_result help = run_tvdispo(folder.path(), {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.standard_error, "");
    EXPECT_THAT(
        help.standard_output,
        HasSubstr("Usage: tvdispo [--check] [FOLDER | FOLDER/config.json] | --suggest [FOLDER | "
                  "PLAN BLANK...] | --help | --version"));
    EXPECT_THAT(help.standard_output, HasSubstr("config.json"));
    EXPECT_THAT(help.standard_output, HasSubstr("log"));

    program_result version = run_tvdispo(folder.path(), {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.standard_output, std::string("tvdispo ") + TVDISPO_VERSION + "\n");
    EXPECT_EQ(files_in(folder.path()), before);
}

TEST(CommandLine, AnyOtherArgumentIsAOneLineUsageError) {
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    std::vector<std::string> before = files_in(folder.path());
    const std::vector<std::vector<std::string>> command_lines = {{"-h"},
                                                                 {"--helpx"},
                                                                 {""},
                                                                 {"plan.xlsx"},
                                                                 {"no such folder"},
                                                                 {".", "."},
                                                                 {"--help", "--version"},
                                                                 {"--version", "x"},
                                                                 {"--check", "--check"},
                                                                 {"--suggest", "--check"},
                                                                 {"line\nbreak"}};
    for (const std::vector<std::string>& arguments : command_lines) {
        program_result result = run_tvdispo(folder.path(), arguments);
        EXPECT_EQ(result.exit_status, 2) << arguments[0];
        EXPECT_EQ(result.standard_output, "") << arguments[0];
        EXPECT_THAT(result.standard_error,
                    HasSubstr("usage: tvdispo [--check] [FOLDER | FOLDER/config.json] | "
                              "--suggest [FOLDER | PLAN BLANK...] | --help | --version"));
        EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1)
            << result.standard_error;
        EXPECT_TRUE(result.standard_error.ends_with("\n"));
    }
    EXPECT_EQ(files_in(folder.path()), before) << "not even a log file";
}

// A config.json named on the command line that is not there, in a folder
// that is: the refusal says what the folder holds instead of "no folder", and
// another letter case of a config.json that is there is taken as that file.
TEST(CommandLine, AMissingConfigJsonIsToldApartFromAMissingFolder) {
    struct missing_case {
        const char* what;
        const char* rename_to;  // config.json's name in the folder; nullptr: removed
        const char* expected;
    };
    const missing_case cases[] = {
        {"saved as config.json.txt", "config.json.txt",
         "\", but config.json.txt is beside it: an editor added \".txt\" to its "
         "name; rename it to config.json"},
        {"removed", nullptr, "\": the folder holds no config.json; usage:"},
    };
    // config.json given in another letter case where the file system tells
    // cases apart: the folder's config.json is the one meant.
    {
        temp_folder elsewhere, campaign;
        write_campaign(default_campaign(), campaign.path());
        program_result result =
            run_tvdispo(elsewhere.path(), {"--check", (campaign.path() / "CONFIG.JSON").string()});
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    }
    for (const missing_case& each : cases) {
        SCOPED_TRACE(each.what);
        temp_folder elsewhere, campaign;
        write_campaign(default_campaign(), campaign.path());
        if (each.rename_to != nullptr)
            std::filesystem::rename(campaign.file("config.json"), campaign.file(each.rename_to));
        else
            std::filesystem::remove(campaign.file("config.json"));
        std::vector<std::string> before = files_in(campaign.path());
        // The path as given, in this system's separators.
        std::string given = (campaign.path() / "config.json").string();
        program_result result = run_tvdispo(elsewhere.path(), {given});
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_THAT(result.standard_error,
                    HasSubstr("there is no file \"" + given + each.expected));
        EXPECT_EQ(files_in(campaign.path()), before);
    }
}

// The help names the stops by the events of this system.
TEST(CommandLine, HelpTellsTheStopsOfThisSystem) {
    temp_folder folder;
    std::string help = run_tvdispo(folder.path(), {"--help"}).standard_output;
#ifdef _WIN32
    EXPECT_THAT(help, HasSubstr("130 when stopped by Ctrl-C or Ctrl-Break"));
    EXPECT_THAT(help, ::testing::Not(HasSubstr("SIGINT")));
#else
    EXPECT_THAT(help, HasSubstr("130, 143 or 129 when stopped by SIGINT, SIGTERM or SIGHUP."));
#endif
}

// Run from elsewhere, with the campaign folder or its config.json as the
// argument: the run reads and writes in that folder alone.
TEST(CommandLine, RunsInTheFolderThatTheArgumentNames) {
    const char* const form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
    struct folder_case {
        const char* what;
        std::vector<std::string> arguments;  // CAMPAIGN stands for the folder's path
        bool writes_form;
        int exit_status;  // -1: a draft's (0 or 3)
    };
    const folder_case cases[] = {
        {"the folder", {"CAMPAIGN"}, true, 0},
        {"its config.json", {"CAMPAIGN/config.json"}, true, 0},
        {"a check of the folder", {"--check", "CAMPAIGN"}, false, 0},
        {"a check of its config.json", {"--check", "CAMPAIGN/config.json"}, false, 0},
        {"a draft of the folder's configuration", {"--suggest", "CAMPAIGN"}, false, -1},
    };
    for (const folder_case& each : cases) {
        SCOPED_TRACE(each.what);
        temp_folder elsewhere, campaign;
        write_campaign(default_campaign(), campaign.path());
        std::vector<std::string> arguments;
        for (const std::string& argument : each.arguments) {
            std::string path = campaign.path().string();
            arguments.push_back(argument.starts_with("CAMPAIGN")
                                    ? path + argument.substr(std::string("CAMPAIGN").size())
                                    : argument);
        }
        program_result result = run_tvdispo(elsewhere.path(), arguments);
        if (each.exit_status >= 0) {
            EXPECT_EQ(result.exit_status, each.exit_status) << result.standard_error;
        } else {
            // A draft says how sure it is (0 or 3); it is written beside the plan.
            EXPECT_TRUE(result.exit_status == 0 || result.exit_status == 3)
                << result.standard_error;
            EXPECT_TRUE(std::filesystem::exists(campaign.file("config.suggested.json")));
        }
        EXPECT_EQ(std::filesystem::exists(campaign.file(form)), each.writes_form);
        EXPECT_TRUE(files_in(elsewhere.path()).empty()) << "nothing where it was started";
    }
}

}  // namespace
}  // namespace tvdispo::testing
