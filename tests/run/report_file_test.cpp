#include "run/report_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fatal_message.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using ::testing::ElementsAre;
using testing::fatal_message;
using testing::files_in;
using ::testing::HasSubstr;
using testing::temp_folder;

// The record of a run refused before the plan was read: enough for a report.
run_record refused_record() {
    run_record record;
    record_refusal(record, "Client name ... are mandatory.");
    return record;
}

TEST(ReportFile, ReplacesAnOldReportAndRefusesAFolder) {
    temp_folder folder;
    std::string path = folder.file("report.xlsx");
    testing::write_file(path, "old");
    write_booking_report(refused_record(), path);
    EXPECT_TRUE(testing::read_file(path).starts_with("PK")) << "a workbook stands there now";

    std::filesystem::create_directory(folder.file("taken.xlsx"));
    std::string message =
        fatal_message([&] { write_booking_report(refused_record(), folder.file("taken.xlsx")); });
    EXPECT_THAT(message, HasSubstr("taken.xlsx"));
    EXPECT_THAT(files_in(folder.path()), ElementsAre("report.xlsx", "taken.xlsx"))
        << "no temporary file stays behind";
}

}  // namespace
}  // namespace tvdispo
