// The command line: --help, --version, and anything else refused untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_THAT(help.standard_output, HasSubstr("Usage: tvdispo [--check | --help | --version]"));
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
                                                                 {"config.json"},
                                                                 {"--help", "--version"},
                                                                 {"--version", "x"},
                                                                 {"--check", "--check"},
                                                                 {"line\nbreak"}};
    for (const std::vector<std::string>& arguments : command_lines) {
        program_result result = run_tvdispo(folder.path(), arguments);
        EXPECT_EQ(result.exit_status, 2) << arguments[0];
        EXPECT_EQ(result.standard_output, "") << arguments[0];
        EXPECT_THAT(result.standard_error,
                    HasSubstr("usage: tvdispo [--check | --help | --version]"));
        EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1)
            << result.standard_error;
        EXPECT_TRUE(result.standard_error.ends_with("\n"));
    }
    EXPECT_EQ(files_in(folder.path()), before) << "not even a log file";
}

}  // namespace
}  // namespace tvdispo::testing
