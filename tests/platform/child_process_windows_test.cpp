// The helper program's start on Windows: each argument reaches the program
// as it was given, through the command line quoted for the C runtime's
// parser; the program's output lands in the output file; a name without
// extension finds the .exe.
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using testing::read_file;
using testing::temp_folder;
using testing::tvdispo_cells_binary;

// tvdispo-cells names the file it was given when it cannot open it, so its
// message shows the argument as the program received it.
TEST(ChildProcessWindows, EveryArgumentArrivesAsGiven) {
    const char* arguments[] = {
        "plain.xlsx",
        "with blanks.xlsx",
        "a \"quoted\" name.xlsx",
        "backslashes\\\\before\\\"a quote.xlsx",
        "ends in backslashes \\\\",
        "tab\tinside.xlsx",
        "letters \xc5\xbd \xc4\x87.xlsx",
    };
    temp_folder folder;
    for (const char* argument : arguments) {
        child_settings settings;
        settings.arguments = {argument};
        settings.output_path = folder.file("said.txt");
        settings.time_limit_seconds = 60;
        EXPECT_EQ(run_with_time_limit(tvdispo_cells_binary(), settings).outcome,
                  child_outcome::ended);
        EXPECT_NE(read_file(settings.output_path)
                      .find("Cannot open the workbook \"" + std::string(argument) + "\""),
                  std::string::npos)
            << argument << " arrived as: " << read_file(settings.output_path);
    }
}

TEST(ChildProcessWindows, FindsTheExeOfANameWithoutExtension) {
    std::string program = tvdispo_cells_binary();
    std::string without_extension = program.substr(0, program.size() - 4);
    std::optional<std::string> found = find_program(without_extension);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, without_extension + ".exe");
    EXPECT_FALSE(find_program("no-such-program-of-tvdispo").has_value());
}

}  // namespace
}  // namespace tvdispo
