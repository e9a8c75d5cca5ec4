// The demo folder that the README walks through, run by the real binary: the
// forms it makes hold the labels where the quick start says, and every form
// opens in LibreOffice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_run.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string period = " - Acme Foods Crunchy Oats 1.5.2027-31.5.2027";
const std::string alpha = "Dispozicija ALPHA " + period + ".xlsx";
const std::string beta_filled = "Dispozicija BETA " + period + ".xls";
const std::string beta_converted = "Dispozicija BETA " + period + ".xlsx";
const std::string regional = "Dispozicija REGIONAL " + period + ".xlsx";

struct expected_cell {
    std::string file;
    std::string sheet;
    int row;
    int column;
    std::string text;  // cell_text; "None" for an empty cell
};

// A copy of examples/demo, run once for all the checks below. Its legacy
// blank makes the run need LibreOffice.
class DemoRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (soffice_path().empty())
            return;
        folder_ = new temp_folder();
        for (const auto& entry :
             fs::directory_iterator(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo"))
            fs::copy_file(entry.path(), folder_->path() / entry.path().filename());
        result_ = new program_result(run_tvdispo(folder_->path()));
        // The beta form is a legacy workbook (save_as_legacy): read as
        // LibreOffice reads it.
        beta_read_ = new temp_folder();
        if (fs::is_regular_file(folder_->file(beta_filled))) {
            fs::copy_file(folder_->file(beta_filled), beta_read_->file("beta.xls"));
            soffice_convert(beta_read_->file("beta.xls"), "xlsx", beta_read_->path().string());
        }
    }
    void SetUp() override { TVDISPO_SKIP_WITHOUT_SOFFICE(); }
    static void TearDownTestSuite() {
        delete result_;
        delete folder_;
        delete beta_read_;
    }
    static std::string text_at(const expected_cell& cell) {
        std::string path =
            cell.file == beta_filled ? beta_read_->file("beta.xlsx") : folder_->file(cell.file);
        return workbook_cell_text(path, cell.sheet, cell.row, cell.column);
    }
    static temp_folder* folder_;
    static program_result* result_;
    static temp_folder* beta_read_;
};

temp_folder* DemoRun::folder_ = nullptr;
program_result* DemoRun::result_ = nullptr;
temp_folder* DemoRun::beta_read_ = nullptr;

TEST_F(DemoRun, MakesTheFourFormsAndLogsTheSkippedSpots) {
    ASSERT_EQ(result_->exit_status, 0) << result_->standard_error;
    EXPECT_EQ(result_->standard_error, "");
    for (const std::string& name :
         {alpha, beta_filled, beta_converted, regional, std::string("Booking report.xlsx")})
        EXPECT_TRUE(fs::is_regular_file(folder_->path() / name)) << name;
    EXPECT_EQ(read_file(folder_->file(beta_filled)).substr(0, 8),
              std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        << "save_as_legacy makes the beta form a legacy workbook";
    std::string log = only_log(folder_->path());
    // The booking report's line goes to standard output alone, as the last line.
    const std::string report_line = "Booking report: Booking report.xlsx\n";
    ASSERT_TRUE(result_->standard_output.ends_with(report_line)) << result_->standard_output;
    std::string output = result_->standard_output;
    output.resize(output.size() - report_line.size());
    EXPECT_EQ(log, without_progress_lines(output));
    EXPECT_THAT(log, HasSubstr("Warning: Spot for date 2027-06-01 00:00:00 was not found in the "
                               "sheet tv aurora -- this is probably in the next month, so "
                               "skipping it.\n"));
    EXPECT_THAT(log, HasSubstr("Warning: Spot for date 2027-06-02 00:00:00 was not found in the "
                               "sheet valley tv"));
    EXPECT_THAT(result_->standard_output, HasSubstr("Filling disposition for tv city tv.\n"));
}

// Day d of May is column 3 + d in the alpha and beta forms, 4 + d in the
// regional one.
TEST_F(DemoRun, LabelsStandWhereTheQuickStartSays) {
    ASSERT_EQ(result_->exit_status, 0) << result_->standard_error;
    const expected_cell cells[] = {
        {alpha, "TV Aurora", 9, 6, "A"},       // Morning News 07:00 on the 3rd: exact pass
        {alpha, "TV Aurora", 14, 10, "B"},     // Film Night 21:15 on the 7th: LATE NEWS 22:00
        {alpha, "TV Aurora", 13, 10, "None"},  // PRIME MOVIE 20:15 starts before the spot
        {alpha, "TV Aurora", 2, 2, "Acme Foods"},
        {alpha, "TV Aurora", 5, 2, "2027-05-01 00:00:00"},
        {alpha, "Channel Nova", 9, 6, "A"},   // first 08:00 spot on the 3rd
        {alpha, "Channel Nova", 10, 6, "B"},  // second one: the 08:30 row
        {beta_filled, "Booking", 7, 4, "A"},  // Match Day 15:30 on Saturday the 1st
        {beta_filled, "Booking", 8, 5, "B"},  // Sport Extra 16:00 on the 2nd: MATCH DAY 16:30
        {beta_filled, "Booking", 2, 2, "Acme Foods"},
        {beta_converted, "Booking", 8, 5, "None"},  // the converted blank stays unfilled
        {regional, "City TV", 2, 2, "CITY TODAY"},  // programme rows written from the plan
        {regional, "City TV", 2, 3, "18:00"},
        {regional, "City TV", 3, 4, "6,7"},
        {regional, "City TV", 2, 7, "A"},
        {regional, "City TV", 3, 12, "B"},
        {regional, "Info", 10, 1, "A"},  // the spot table on the separate sheet
        {regional, "Info", 11, 2, "Family breakfast"},
        {regional, "Info", 5, 2, "2027-05-01 00:00:00"},
    };
    for (const expected_cell& cell : cells) {
        EXPECT_EQ(text_at(cell), cell.text)
            << cell.file << " " << cell.sheet << " row " << cell.row << " column " << cell.column;
    }
}

// On Sundays the alpha form's first programme row is shaded grey, and
// color_to_avoid keeps it free: Channel Nova's Sunday 08:00 spot takes the
// 08:30 row below it.
TEST_F(DemoRun, GreyCellsStayFree) {
    ASSERT_EQ(result_->exit_status, 0) << result_->standard_error;
    EXPECT_EQ(text_at({alpha, "Channel Nova", 9, 3 + 9, ""}), "None");
    EXPECT_EQ(text_at({alpha, "Channel Nova", 10, 3 + 9, ""}), "A");
    for (std::string sheet : {"TV Aurora", "Channel Nova"}) {
        for (int sunday : {2, 9, 16, 23, 30})
            EXPECT_EQ(text_at({alpha, sheet, 9, 3 + sunday, ""}), "None") << sheet << " " << sunday;
    }
}

// The demo's mistakes are none: its report's attention items are the six
// spots that the relaxed pass moved, which the quick start shows on purpose,
// one item per station and pair of slots, each with the matcher's reason.
TEST_F(DemoRun, ReportFindsOnlyTheRelaxedMoves) {
    ASSERT_EQ(result_->exit_status, 0) << result_->standard_error;
    std::vector<std::string> items;
    for (int row = 2;; ++row) {
        std::string what = text_at({"Booking report.xlsx", "Attention", row, 1, ""});
        if (what == "None")
            break;
        items.push_back(what);
    }
    EXPECT_THAT(items,
                ElementsAre(HasSubstr("2 spots of tv aurora planned in film night at 21:15 were "
                                      "booked in late news at 22:00 by the relaxed pass, on 7 "
                                      "and 14 May 2027"),
                            HasSubstr("2 spots of channel nova planned in breakfast show at 08:00"),
                            HasSubstr("2 spots of sport plus planned in sport extra at 16:00")));
    EXPECT_THAT(text_at({"Booking report.xlsx", "Attention", 3, 3, ""}),
                HasSubstr("why: the exact row 9 (breakfast show at 08:00) was taken that day "
                          "(1 spot); the exact row 9's cell is kept free by its fill FFC0C0C0 "
                          "(color_to_avoid) (1 spot)"));
    // The cells follow the dates (3 and 9 May), not the plan's rows (N6 above H7).
    EXPECT_THAT(text_at({"Booking report.xlsx", "Attention", 3, 2, ""}),
                HasSubstr("sheet National, cells H7, N6; "));
}

// The demo books every spot of May; its two June spots are the plan running
// on into the next month, which the verdict counts apart.
TEST_F(DemoRun, ReportsVerdictBooksEveryPlannedSpot) {
    ASSERT_EQ(result_->exit_status, 0) << result_->standard_error;
    EXPECT_EQ(text_at({"Booking report.xlsx", "Summary", 1, 1, ""}),
              "Booking report: complete: 30 of 30 planned spots booked; 2 spots of the next "
              "month apart");
}

TEST_F(DemoRun, EveryFormOpensInLibreOffice) {
    ASSERT_EQ(result_->exit_status, 0) << result_->standard_error;
    for (const std::string& name :
         {alpha, beta_filled, regional, std::string("Booking report.xlsx")}) {
        temp_folder out;
        std::string converted = soffice_convert(folder_->file(name), "csv", out.path().string());
        EXPECT_GT(fs::file_size(converted), 0u) << name;
    }
}

// The demo with its first profile's day area one column right: every spot
// still finds a cell, a day late, and the form's day headers say so. The
// check does not call such bookings sound: it names the doubt in its verdict
// and exits 3, not 0.
TEST(DemoCheck, DayColumnsOneOffAreNoSoundVerdict) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TVDISPO_SOURCE_FOLDER) / "examples/demo"))
        fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    std::string config = read_file(folder.file("config.json"));
    const std::string start = "\"col_disp_area_start\": 4";
    ASSERT_NE(config.find(start), std::string::npos);
    write_file(folder.file("config.json"),
               config.replace(config.find(start), start.size(), "\"col_disp_area_start\": 5"));

    program_result result = run_tvdispo(folder.path(), {"--check"});
    EXPECT_EQ(result.exit_status, 3) << result.standard_error;
    EXPECT_THAT(result.standard_output,
                HasSubstr("Check: a run would complete: 30 of 30 planned spots booked; 2 spots of "
                          "the next month apart; 2 attention items say booked spots may stand on "
                          "other days than planned.\n"));
}

}  // namespace
}  // namespace tvdispo::testing
