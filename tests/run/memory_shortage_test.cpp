// A run that runs out of memory says so, naming the file (and the sheet) it
// was reading, and leaves nothing temporary behind: never an internal type
// name, never a "malformed XML" for a sound part.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/campaign_fixture.h"
#include "support/hostile_workbook.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// The plan sheet gets 60 MB of numbers below its spots: little to store
// (numbers that vary compress about tenfold, within the zip-bomb rule), a
// lot to parse.
void enlarge_plan_sheet(const std::string& plan) {
    const std::string part = "xl/worksheets/sheet2.xml";
    std::string xml = workbook_part(plan, part);
    std::string rows;
    unsigned value = 12345;
    for (int row = 1000; rows.size() < 60'000'000; ++row) {
        std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\">";
        for (char column = 'A'; column <= 'J'; ++column) {
            value = value * 1103515245u + 12345u;
            rows += "<c r=\"" + std::string(1, column) + r + "\"><v>" +
                    std::to_string(value % 100000) + "</v></c>";
        }
        rows += "</row>";
    }
    xml.insert(xml.find("</sheetData>"), rows);
    workbook_rebuild(plan, {{part, xml}});
}

TEST(MemoryShortage, IsToldNamingTheFileAndSheet) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#endif
    temp_folder source;
    write_campaign(default_campaign(), source.path());
    enlarge_plan_sheet(source.file("plan.xlsx"));
    int told = 0;
    // From too little to start parsing the sheet to enough for the whole run.
    for (int mebibytes : {120, 200, 400, 600, 2000}) {
        SCOPED_TRACE(std::to_string(mebibytes) + " MiB of address space");
        temp_folder folder;
        for (const char* name : {"config.json", "plan.xlsx", "blank_alpha.xlsx"})
            fs::copy_file(source.file(name), folder.file(name));
        program_result result = run_program(
            "/usr/bin/prlimit",
            {"--as=" + std::to_string(mebibytes * 1024L * 1024L), "--", tvdispo_binary()},
            folder.path().string());
        if (result.exit_status == 0)
            continue;
        EXPECT_NE(mebibytes, 2000) << "the plan is sound, and this is enough to read it";
        EXPECT_EQ(result.exit_status, 1) << result.standard_error;
        EXPECT_THAT(result.standard_error, HasSubstr("not enough memory to "));
        EXPECT_THAT(result.standard_error, Not(HasSubstr("alloc")));
        EXPECT_THAT(result.standard_error, Not(HasSubstr("malformed")));
        told += result.standard_error == "not enough memory to read plan.xlsx, sheet 'Plan'\n";
        for (const std::string& name : files_in(folder.path()))
            EXPECT_FALSE(name.starts_with(".")) << "left " << name;
    }
    EXPECT_GT(told, 0) << "no limit ran short while the plan sheet was read";
}

}  // namespace
}  // namespace tvdispo::testing
