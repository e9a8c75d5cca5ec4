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
    for (const char* said :
         {"how tvdispo reads", "config.json", "row", "column", "\\xHH", "--all", "G1:G1048576"}) {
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

// Styles: 1 yellow, 2 grey, 3 without a fill. Column D is yellow, F:G take
// style 3, row 3 is grey; C2 is a grey cell without a value, B2 a plain one.
std::string formats_workbook(const temp_folder& folder) {
    package_parts parts;
    parts.styles = styles_xml("<xf/><xf fillId=\"2\"/><xf fillId=\"3\"/><xf/>", "",
                              "<fill><patternFill patternType=\"solid\"><fgColor "
                              "rgb=\"FFFFFF00\"/></patternFill></fill>"
                              "<fill><patternFill patternType=\"solid\"><fgColor "
                              "rgb=\"FFC0C0C0\"/></patternFill></fill>");
    std::string xml = worksheet_xml(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"D1\"><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"B2\"/><c r=\"C2\" s=\"2\"/></row>"
        "<row r=\"3\" s=\"2\" customFormat=\"1\"><c r=\"B3\"><v>5</v></c></row>"
        "<row r=\"5\"><c r=\"A5\"><v>6</v></c></row>");
    xml.replace(xml.find("<sheetData>"), 0,
                "<cols><col min=\"4\" max=\"4\" style=\"1\"/>"
                "<col min=\"6\" max=\"7\" style=\"3\"/></cols>");
    parts.sheets = {{"S", xml}};
    std::string path = folder.file("formats.xlsx");
    package_write(path, parts);
    return path;
}

TEST(TvdispoCells, AllOptionAddsEmptyPositionsThatShowAFormat) {
    temp_folder folder;
    std::string path = formats_workbook(folder);
    program_result plain = run_cells(folder, {path});
    ASSERT_EQ(plain.exit_status, 0) << plain.standard_error;
    EXPECT_EQ(plain.standard_output,
              "S\tA1\tnumber\t1\t0\t\nS\tD1\tnumber\t2\t0\t\nS\tB3\tnumber\t5\t0\t\n"
              "S\tA5\tnumber\t6\t0\t\n");

    program_result all = run_cells(folder, {"--all", path});
    ASSERT_EQ(all.exit_status, 0) << all.standard_error;
    EXPECT_EQ(all.standard_output,
              "S\tA1\tnumber\t1\t0\t\n"
              "S\tD1\tnumber\t2\t0\t\n"
              "S\tF1:G1\tempty\t\t3\t\n"
              "S\tC2\tempty\t\t2\tFFC0C0C0\n"
              "S\tD2\tempty\t\t1\tFFFFFF00\n"
              "S\tF2:G2\tempty\t\t3\t\n"
              "S\tA3\tempty\t\t2\tFFC0C0C0\n"
              "S\tB3\tnumber\t5\t0\t\n"
              "S\tC3:XFD3\tempty\t\t2\tFFC0C0C0\n"
              "S\tD4:D1048576\tempty\t\t1\tFFFFFF00\n"
              "S\tF4:G1048576\tempty\t\t3\t\n"
              "S\tA5\tnumber\t6\t0\t\n");

    program_result numbered = run_cells(folder, {"--all", "--numbers", path});
    ASSERT_EQ(numbered.exit_status, 0) << numbered.standard_error;
    for (const char* line :
         {"S\tC2\t2\t3\tempty\t\t2\tFFC0C0C0\n", "S\tC3:XFD3\t3\t3:16384\tempty\t\t2\tFFC0C0C0\n",
          "S\tF4:G1048576\t4:1048576\t6:7\tempty\t\t3\t\n"}) {
        EXPECT_NE(numbered.standard_output.find(line), std::string::npos) << line;
    }
}

// The demo's blank keeps the Sunday slot of its first programme row free
// with a grey fill, which --all must show where a planner can find it.
TEST(TvdispoCells, AllOptionFindsTheDemoBlanksGreyCells) {
    temp_folder folder;
    program_result all = run_cells(
        folder, {"--all", std::string(TVDISPO_SOURCE_FOLDER) + "/examples/demo/blank_alpha.xlsx"});
    ASSERT_EQ(all.exit_status, 0) << all.standard_error;
    std::vector<std::string> grey;
    std::size_t start = 0;
    for (std::size_t end; (end = all.standard_output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = all.standard_output.substr(start, end - start);
        if (line.find("\tempty\t") != std::string::npos && line.ends_with("\tFFC0C0C0"))
            grey.push_back(line.substr(0, line.find("\tempty")));
    }
    EXPECT_EQ(grey, (std::vector<std::string>{"TV Aurora\tE9", "TV Aurora\tL9", "TV Aurora\tS9",
                                              "TV Aurora\tZ9", "TV Aurora\tAG9", "Channel Nova\tE9",
                                              "Channel Nova\tL9", "Channel Nova\tS9",
                                              "Channel Nova\tZ9", "Channel Nova\tAG9"}));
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
