// tvdispo --suggest on folders and files from which no sound draft comes:
// each says why, and nothing but config.suggested.json is ever written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_run.h"
#include "support/layout_workbook.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Copies the named files of the demo campaign into the test's folder.
void copy_demo(const temp_folder& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        fs::copy_file(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo" / name,
                      folder.path() / name);
}

struct refusal {
    std::string name;
    std::vector<std::string> demo_files;
    std::vector<std::string> arguments;  // after --suggest
    std::string message;                 // on standard error
};

// No configuration can be drafted: exit status 1, the reason on standard
// error, and the folder as it was.
TEST(SuggestInput, WhatCannotBeDraftedIsToldAndNothingIsWritten) {
    const refusal cases[] = {
        {"no plan",
         {"blank_alpha.xlsx", "blank_regional.xlsx"},
         {},
         "no workbook of this folder is a plan"},
        {"two plans",
         {"plan.xlsx", "blank_alpha.xlsx"},
         {},
         "plan.xlsx and plan_copy.xlsx both look like a plan"},
        {"named blank without a day grid",
         {"plan.xlsx"},
         {"plan.xlsx", "notes.xlsx"},
         "the blank form notes.xlsx has no sheet with a row of day numbers"},
        {"named plan without a grid",
         {"blank_alpha.xlsx"},
         {"notes.xlsx", "blank_alpha.xlsx"},
         "no sheet of the plan notes.xlsx has a row of consecutive day dates"},
        {"named workbook that cannot be read",
         {"plan.xlsx"},
         {"plan.xlsx", "broken.xlsx"},
         "broken.xlsx"},
        {"named file that is missing",
         {"plan.xlsx"},
         {"plan.xlsx", "missing.xlsx"},
         "missing.xlsx"},
        {"of two named files that cannot be read, the first is told",
         {"plan.xlsx"},
         {"plan.xlsx", "missing.xlsx", "broken.xlsx"},
         "missing.xlsx"},
    };
    for (const refusal& c : cases) {
        temp_folder folder;
        copy_demo(folder, c.demo_files);
        if (c.name == "two plans")
            fs::copy_file(folder.path() / "plan.xlsx", folder.path() / "plan_copy.xlsx");
        write_layout(folder.file("notes.xlsx"),
                     {layout_sheet{"Notes", {text_cell(1, 1, "Call the station on Monday")}}});
        write_file(folder.file("broken.xlsx"), "PK\x03\x04 not really a workbook");
        std::vector<std::string> before = files_in(folder.path());
        std::vector<std::string> arguments = {"--suggest"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        program_result result = run_tvdispo(folder.path(), arguments);
        EXPECT_EQ(result.exit_status, 1) << c.name << ": " << result.standard_output;
        EXPECT_THAT(result.standard_error, HasSubstr(c.message)) << c.name;
        EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1)
            << c.name << ": " << result.standard_error;
        EXPECT_EQ(files_in(folder.path()), before) << c.name;
    }
}

// A workbook of the folder that cannot be read, and a station whose form is
// not there: the draft is written with the gap listed, and the exit status
// says it cannot be trusted as it is.
TEST(SuggestInput, AnUnreadableWorkbookAndAStationWithoutFormAreGaps) {
    temp_folder folder;
    copy_demo(folder, {"plan.xlsx", "blank_alpha.xlsx", "blank_regional.xlsx"});
    write_file(folder.file("broken.xlsx"), "not a workbook");
    write_layout(folder.file("notes.xlsx"),
                 {layout_sheet{"Notes", {text_cell(1, 1, "Call the station on Monday")}}});
    program_result result = run_tvdispo(folder.path(), {"--suggest"});
    EXPECT_EQ(result.exit_status, 3) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    EXPECT_THAT(result.standard_output,
                HasSubstr("Left aside, as it cannot be read: broken.xlsx: "));
    EXPECT_THAT(result.standard_output,
                HasSubstr("Left aside, as they hold no day grid: notes.xlsx\n"));
    EXPECT_THAT(result.standard_output,
                HasSubstr("  sport plus: not decided (it decides where spots go)\n"
                          "      no blank form has a sheet named 'Sport Plus' or names the "
                          "station"));
    EXPECT_EQ(files_in(folder.path()),
              (std::vector<std::string>{"blank_alpha.xlsx", "blank_regional.xlsx", "broken.xlsx",
                                        "config.suggested.json", "notes.xlsx", "plan.xlsx"}));
}

// A form of one station sheet per station whose sheets are not named like
// the stations: the run would find none of them, and the draft says so.
TEST(SuggestInput, StationSheetsNamedOtherwiseAreAGap) {
    temp_folder folder;
    copy_demo(folder, {"plan.xlsx"});
    std::vector<layout_sheet> sheets;
    for (const std::string name : {"Sheet A", "Sheet B"}) {
        layout_sheet sheet{name, {}};
        add_row(sheet, 1, 1, {"Days", "Show", "Time"});
        add_day_numbers(sheet, 1, 4, 1, 31);
        add_row(sheet, 2, 1, {"1,2,3,4,5,6,7", "Morning News", "07:00"});
        sheets.push_back(sheet);
    }
    write_layout(folder.file("blank_national.xlsx"), sheets);
    program_result result =
        run_tvdispo(folder.path(), {"--suggest", "plan.xlsx", "blank_national.xlsx"});
    EXPECT_EQ(result.exit_status, 3) << result.standard_error;
    EXPECT_THAT(result.standard_output,
                HasSubstr("  take_first_sheet: not decided (it decides where spots go)\n"
                          "      blank_national.xlsx has 2 sheets with a day grid ('Sheet A', "
                          "'Sheet B'), named after no station of the plan ("));
}

// A file name reaches the terminal in the listing: a control character in it
// (a name can hold one on Linux) is shown escaped, never sent as it is.
TEST(SuggestInput, ControlCharactersOfFileNamesAreShownEscaped) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold control characters";
#else
    temp_folder folder;
    copy_demo(folder, {"plan.xlsx"});
    const std::string blank = "blank\x1b]0;owned\x07.xlsx";
    fs::copy_file(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo/blank_alpha.xlsx",
                  folder.path() / blank);
    program_result result = run_tvdispo(folder.path(), {"--suggest"});
    EXPECT_NE(result.exit_status, 1) << result.standard_error;
    EXPECT_THAT(result.standard_output, HasSubstr("blank\\x1B]0;owned\\x07.xlsx"));
    EXPECT_EQ(result.standard_output.find_first_of("\x1b\x07"), std::string::npos)
        << result.standard_output;
#endif
}

}  // namespace
}  // namespace tvdispo::testing
