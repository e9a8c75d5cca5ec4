// Texts that would drive a terminal or spoil a workbook: control characters
// from the plan and bytes that are not UTF-8 from the converter reach the
// console and the log only escaped or replaced, and the booking report
// stays whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bad_input/bad_input_checks.h"
#include "cells/workbook.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// No raw byte of a terminal's escape sequences or of broken UTF-8.
void expect_printable(const std::string& text, const std::string& where) {
    for (char byte : {'\x1b', '\x07', '\r'})
        EXPECT_EQ(text.find(byte), std::string::npos) << where << " holds the raw byte " << +byte;
    EXPECT_EQ(text.find('\xff'), std::string::npos) << where << " holds a byte that is no UTF-8";
}

// Every part of the report well-formed, with the Summary's texts.
std::string report_summary(const std::string& path) {
    workbook report = open_workbook_checked(path, read_file(path));
    sheet summary = sheet_by_name(report, "Summary");
    std::string texts;
    for (const cell& each : stored_cells(summary, {1, last_stored_row(summary), 1, 20}))
        texts += cell_text(cell_value(each)) + "\n";
    return texts;
}

TEST(hostile_texts, a_station_name_that_retitles_the_terminal_is_shown_escaped) {
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    fixture_spot hostile;
    hostile.station = "TV\x1b]0;pwned\x07 T\rwo";
    campaign.plan_sheets[0].spots.push_back(hostile);
    write_campaign(campaign, folder.work());
    watched_run_result result = folder.run({"config.json", "plan.xlsx", "blank_alpha.xlsx"});
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
    const std::string shown = "tv\\x1B]0;pwned\\x07 t\\x0Dwo";
    EXPECT_THAT(result.run.standard_output, HasSubstr("TV " + shown + " is not supported."));
    expect_printable(result.run.standard_output, "standard output");
    std::string log = only_log(folder.work());
    EXPECT_THAT(log, HasSubstr(shown));
    expect_printable(log, "the log");
    EXPECT_THAT(report_summary(folder.file("report.xlsx")), HasSubstr("not supported"));
}

// The converter fails, saying bytes that are no UTF-8 and a screen-clearing
// escape: the message shows them replaced and escaped, the report holds the
// message and stays whole.
TEST(hostile_texts, what_the_converter_says_reaches_messages_and_report_sound) {
#ifdef _WIN32
    GTEST_SKIP() << "a shell script stands in for LibreOffice, on POSIX only";
#endif
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.work());
    write_file(folder.file("blank_alpha.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    fs::path programs = folder.outside() / "programs";
    fs::create_directories(programs);
    write_file((programs / "soffice").string(),
               "#!/bin/sh\nprintf 'broken \\377\\376 output \\033[2J\\n'\nexit 1\n");
    fs::permissions(programs / "soffice", fs::perms::owner_all);
    watched_run_result result = folder.run({"config.json", "plan.xlsx", "blank_alpha.xls"}, 60,
                                           {{"PATH=" + programs.string() + ":/usr/bin:/bin"}, {}});
    expect_refused(result, "LibreOffice said: \"broken \xEF\xBF\xBD\xEF\xBF\xBD output");
    expect_printable(result.run.standard_error, "standard error");
    std::string summary = report_summary(folder.file("report.xlsx"));
    EXPECT_THAT(summary, HasSubstr("broken \xEF\xBF\xBD\xEF\xBF\xBD output"));
    EXPECT_THAT(summary, Not(HasSubstr("\xff")));
}

}  // namespace
}  // namespace tvdispo::testing
