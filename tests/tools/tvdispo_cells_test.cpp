// tvdispo-cells, run as a user runs it.
#include <gtest/gtest.h>

#include "support/package_builder.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

program_result run_cells(const temp_folder& folder, const std::vector<std::string>& arguments) {
    return run_program(tvdispo_cells_binary(), arguments, folder.path().string(), 60);
}

std::string escapes_workbook(const temp_folder& folder) {
    package_parts parts;
    parts.shared_strings =
        shared_strings_xml({"a\tb", "one\ntwo_x000D_", "back\\slash", "_x0001_\x7f",
                            "lone _xD801_ half", "next_x0085_line", "caf\xc3\xa9", ""});
    parts.styles =
        styles_xml("<xf numFmtId=\"0\"/><xf numFmtId=\"0\" fillId=\"2\" applyFill=\"1\"/>", "",
                   "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/>"
                   "</patternFill></fill>");
    std::string rows;
    for (int i = 0; i < 8; ++i) {
        std::string row = std::to_string(i + 1);
        rows += "<row r=\"" + row + "\"><c r=\"B" + row + "\" t=\"s\"" +
                (i == 0 ? " s=\"1\"" : "") + "><v>" + std::to_string(i) + "</v></c><c r=\"C" + row +
                "\" s=\"1\"/></row>";
    }
    parts.sheets = {{"Plan A", worksheet_xml(rows)},
                    {"Second", worksheet_xml("<row r=\"2\"><c r=\"AB2\"><v>2.5</v></c></row>")}};
    std::string path = folder.file("escapes.xlsx");
    package_write(path, parts);
    return path;
}

TEST(TvdispoCells, PrintsEveryCellWithAValueOnOneLine) {
    temp_folder folder;
    program_result result = run_cells(folder, {escapes_workbook(folder)});
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output,
              "Plan A\tB1\ttext\ta\\tb\t1\tFFFFFF00\n"
              "Plan A\tB2\ttext\tone\\ntwo\\r\t0\t\n"
              "Plan A\tB3\ttext\tback\\\\slash\t0\t\n"
              "Plan A\tB4\ttext\t\\x01\\x7f\t0\t\n"
              "Plan A\tB5\ttext\tlone \\ud801 half\t0\t\n"
              "Plan A\tB6\ttext\tnext\\x85line\t0\t\n"
              "Plan A\tB7\ttext\tcaf\xc3\xa9\t0\t\n"
              "Plan A\tB8\ttext\t\t0\t\n"
              "Second\tAB2\tnumber\t2.5\t0\t\n");
    EXPECT_EQ(result.standard_error, "");
}

TEST(TvdispoCells, NumbersOptionAddsTheRowAndColumnThatConfigUses) {
    temp_folder folder;
    program_result result = run_cells(folder, {"--numbers", escapes_workbook(folder)});
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_NE(result.standard_output.find("Second\tAB2\t2\t28\tnumber\t2.5\t0\t\n"),
              std::string::npos)
        << result.standard_output;
}

TEST(TvdispoCells, HelpUsageAndErrors) {
    temp_folder folder;
    program_result help = run_cells(folder, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    for (const char* said : {"how tvdispo reads", "config.json", "row", "column", "\\xHH"}) {
        EXPECT_NE(help.standard_output.find(said), std::string::npos) << said;
    }
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{}, {"a.xlsx", "b.xlsx"}, {"--colour", "a.xlsx"}}) {
        program_result usage = run_cells(folder, wrong);
        EXPECT_EQ(usage.exit_status, 2);
        EXPECT_NE(usage.standard_error.find("usage: tvdispo-cells"), std::string::npos);
    }
    program_result missing = run_cells(folder, {"missing.xlsx"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.standard_output, "");
    EXPECT_NE(missing.standard_error.find("tvdispo-cells: "), std::string::npos);
    EXPECT_NE(missing.standard_error.find("missing.xlsx"), std::string::npos);
}

// A workbook that fails half-way prints nothing but its error.
TEST(TvdispoCells, PrintsNothingOfAWorkbookThatFailsToRead) {
    temp_folder folder;
    package_parts parts;
    parts.sheets = {{"Good", worksheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")},
                    {"Bad", worksheet_xml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>")}};
    package_write(folder.file("half.xlsx"), parts);
    program_result result = run_cells(folder, {"half.xlsx"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_NE(result.standard_error.find("half.xlsx: sheet 'Bad', cell A1: shared-string index 4"),
              std::string::npos)
        << result.standard_error;
}

}  // namespace
}  // namespace tvdispo::testing
