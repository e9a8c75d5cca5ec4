// What a planner sees when config.json is saved in the wrong encoding or
// under the name an editor gave it, and when another program holds a file of
// the campaign: a message in the planner's terms, from the real program, on
// every system (the held files on Windows, where a program can hold one).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_error_text.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const save_as_utf8 = "save config.json as UTF-8 (in Notepad: Save as, Encoding: UTF-8)";

// The text as Notepad's "Unicode" writes it: UTF-16 little-endian with a byte
// order mark (the text is ASCII here).
std::string utf16_of(const std::string& text) {
    std::string utf16 = "\xff\xfe";
    for (char character : text) {
        utf16 += character;
        utf16 += '\0';
    }
    return utf16;
}

TEST(PlannerMessages, ConfigJsonInAnotherEncodingOrName) {
    struct config_case {
        const char* what;
        std::function<void(const temp_folder&)> change;
        const char* message;
    };
    const config_case cases[] = {
        {"saved as Unicode",
         [](const temp_folder& f) {
             write_file(f.file("config.json"), utf16_of(read_file(f.file("config.json"))));
         },
         "config.json: the file is saved as UTF-16 (\"Unicode\"), not as UTF-8"},
        {"saved as ANSI",
         [](const temp_folder& f) {
             std::string json = read_file(f.file("config.json"));
             json.insert(json.find('{') + 1, "\"note\": \"Ma\xe8ka\",");
             write_file(f.file("config.json"), json);
         },
         "config.json: the file is not saved as UTF-8 (at line 1, column 13: a byte that is no "
         "UTF-8"},
        {"named config.json.txt",
         [](const temp_folder& f) {
             std::filesystem::rename(f.file("config.json"), f.file("config.json.txt"));
         },
         "config.json: the file is missing, but config.json.txt is here"},
    };
    for (const config_case& each : cases) {
        SCOPED_TRACE(each.what);
        temp_folder folder;
        write_campaign(default_campaign(), folder.path());
        each.change(folder);
        program_result result = run_tvdispo(folder.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_THAT(result.standard_error, HasSubstr(each.message));
        EXPECT_THAT(result.standard_error, Not(HasSubstr("last read")));
    }
    temp_folder folder;
    write_campaign(default_campaign(), folder.path());
    write_file(folder.file("config.json"), utf16_of(read_file(folder.file("config.json"))));
    EXPECT_THAT(run_tvdispo(folder.path()).standard_error, HasSubstr(save_as_utf8));
}

TEST(PlannerMessages, AFileInUseIsNamedWithWhatToDo) {
    for (int busy : {EBUSY, ETXTBSY}) {
        EXPECT_TRUE(file_error_is_in_use(busy));
        EXPECT_EQ(file_error_text(busy, "plan.xlsx"),
                  "plan.xlsx is open in another program (e.g. Excel): close it there and run "
                  "again");
    }
    EXPECT_FALSE(file_error_is_in_use(EACCES));
    EXPECT_THAT(file_error_text(ENOENT, "plan.xlsx"), Not(HasSubstr("plan.xlsx")));
}

#ifdef _WIN32
// A spreadsheet program holds the workbook open with no sharing: the run
// names the file and says to close it there, never "Permission denied".
TEST(PlannerMessages, AFileHeldByAnotherProgramOnWindows) {
    const char* const form = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
    for (const std::string& held : std::vector<std::string>{"plan.xlsx", "blank_alpha.xlsx",
                                                            "config.json", form, ".tvdispo.lock"}) {
        SCOPED_TRACE(held);
        temp_folder folder;
        write_campaign(default_campaign(), folder.path());
        if (!std::filesystem::exists(folder.file(held)))
            write_file(folder.file(held), "an earlier file");
        HANDLE file = CreateFileW(std::filesystem::path(folder.file(held)).c_str(),
                                  GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        program_result result = run_tvdispo(folder.path());
        CloseHandle(file);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_THAT(result.standard_error, HasSubstr(held + " is open in another program"));
        EXPECT_THAT(result.standard_error, HasSubstr(": close it there and run again"));
        EXPECT_THAT(result.standard_error, Not(HasSubstr("Windows error")));
        EXPECT_THAT(result.standard_error, Not(HasSubstr("Permission denied")));
    }
}
#endif

}  // namespace
}  // namespace tvdispo::testing
