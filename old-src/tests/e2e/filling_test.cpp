// Complete runs of the real binary, seen from the filled forms: where the
// labels land, the general information block, a legacy blank, months over
// two sheets, and a spot without a cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string alpha = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx";
const std::string beta = "Dispozicija  BETA - Acme Cola 1.2.2024-29.2.2024.xls";
const char* const every_day = "1,2,3,4,5,6,7";

// A blank of the fixture's layout (programme rows from row 3: A allowed days,
// B show, C start time; day d in column 3 + d) with the given programme rows
// on the sheet `station`, and further sheets without programme rows.
struct blank_row {
    std::string days;
    std::string show;
    std::string time;
};

void write_blank(const std::string& path, const std::string& station,
                 const std::vector<blank_row>& rows,
                 const std::vector<std::string>& other_sheets = {}) {
    xlsx_builder book(path);
    lxw_worksheet* ws = book.add_sheet(station);
    book.text(ws, 1, 1, "Days");
    book.text(ws, 1, 2, "Show");
    book.text(ws, 1, 3, "Time");
    int row = 3;
    for (const blank_row& each : rows) {
        book.text(ws, row, 1, each.days);
        book.text(ws, row, 2, each.show);
        book.text(ws, row++, 3, each.time);
    }
    for (const std::string& name : other_sheets)
        book.text(book.add_sheet(name), 1, 1, "Days");
    book.close();
}

// The output as LibreOffice reads it: converted to .xlsx by LibreOffice, then
// read back. A form that LibreOffice cannot open makes the conversion fail.
std::string converted_by_libreoffice(const std::string& path, const temp_folder& out) {
    return soffice_convert(path, "xlsx", out.path().string());
}

// February 2024: the 5th is a Monday, the 10th a Saturday.
TEST(Filling, BothPassesGeneralInformationAndALegacyBlank) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.spots_info = {{"Spot one", "20"}, {"Spot two", ""}};
    fixture_spot news{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot late_news{"TV One", "Late News", "20:00-20:30", 5, "B"};  // relaxed: the film row
    fixture_spot night{"TV One", "Night Film", "21:30-23:00", 10, "A"};    // the weekend row
    fixture_spot two{"TV Two", "Cartoons", "07:05-07:30", 6, "B"};
    campaign.plan_sheets = {{"Plan", {news, late_news, night, two}}};
    fixture_profile alpha_profile = make_profile("alpha_disp", {"TV One"}, "blank_alpha.xlsx");
    alpha_profile.write_blank = false;
    alpha_profile.extra_json =
        R"("row_disp_client": 40, "col_disp_client": 2, "row_disp_start_date": 41,
           "col_disp_start_date": 2, "row_disp_spot_start": 43, "col_disp_spot_lab": 1,
           "col_disp_spot_name": 2, "col_disp_spot_duration": 3)";
    fixture_profile beta_profile = make_profile("disp_beta", {"TV Two"}, "blank_beta.xls");
    beta_profile.legacy_blank = true;
    campaign.profiles = {alpha_profile, beta_profile};
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One",
                {{every_day, "News", "20:00"},
                 {every_day, "Film", "21:00"},
                 {"6,7", "Weekend film", "22:00"}});

    program_result result = run_tvdispo(folder.path());

    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    EXPECT_THAT(result.standard_output, HasSubstr("Filling disposition for tv tv one.\n"
                                                  "Filling disposition for tv tv two.\n"));
    EXPECT_THAT(only_log(folder.path()), Not(HasSubstr("Filling disposition")));

    struct expected_cell {
        std::string file;
        std::string sheet;
        int row;
        int column;
        std::string text;
    };
    const std::vector<expected_cell> expected = {
        {alpha, "TV One", 3, 3 + 5, "A"},   // exact pass
        {alpha, "TV One", 4, 3 + 5, "B"},   // relaxed pass: the first later row
        {alpha, "TV One", 5, 3 + 10, "A"},  // relaxed pass: the row of Saturdays
        {alpha, "TV One", 40, 2, "Acme"},
        {alpha, "TV One", 41, 2, "2024-02-01 00:00:00"},
        {alpha, "TV One", 43, 1, "A"},
        {alpha, "TV One", 43, 2, "Spot one"},
        {alpha, "TV One", 43, 3, "20"},
        {alpha, "TV One", 44, 2, "Spot two"},
        {alpha, "TV One", 44, 3, "None"},
        {beta, "TV Two", 3, 2, "Cartoons"},  // the blank's programme row stays
        {beta, "TV Two", 3, 3 + 6, "B"},
    };
    temp_folder converted;
    std::string alpha_by_libreoffice = converted_by_libreoffice(folder.file(alpha), converted);
    temp_folder converted_beta;
    std::string beta_by_libreoffice = converted_by_libreoffice(folder.file(beta), converted_beta);
    for (const expected_cell& each : expected) {
        SCOPED_TRACE(each.file + " " + each.sheet + " " + std::to_string(each.row) + "," +
                     std::to_string(each.column));
        EXPECT_EQ(workbook_cell_text(folder.file(each.file), each.sheet, each.row, each.column),
                  each.text);
        const std::string& reread = each.file == alpha ? alpha_by_libreoffice : beta_by_libreoffice;
        EXPECT_EQ(workbook_cell_text(reread, each.sheet, each.row, each.column), each.text);
    }
}

TEST(Filling, MonthOverTwoSheets) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    fixture_spot early{"TV One", "News", "20:00-20:30", 5, "A"};
    fixture_spot late{"TV One", "News", "20:00-20:30", 20, "B"};
    fixture_spot later{"TV One", "News", "20:00-20:30", 29, "C"};
    campaign.plan_sheets = {{"Plan", {early, late, later}}};
    campaign.profiles[0].write_blank = false;
    campaign.profiles[0].extra_json = R"("days_per_sheet": 15)";
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One", {{every_day, "News", "20:00"}},
                {"TV One 16-29"});

    program_result result = run_tvdispo(folder.path());

    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    const std::string searching =
        "Searching within the next sheet for date 2024-02-20 00:00:00, television tv one and "
        "show news.\n";
    EXPECT_THAT(result.standard_output,
                HasSubstr("Filling disposition for tv tv one.\n" + searching));
    EXPECT_THAT(only_log(folder.path()), HasSubstr(searching));
    std::string filled = folder.file(alpha);
    EXPECT_EQ(workbook_cell_text(filled, "TV One", 3, 3 + 5), "A");
    EXPECT_EQ(workbook_cell_text(filled, "TV One 16-29", 3, 4 + 20 - 16), "B");
    EXPECT_EQ(workbook_cell_text(filled, "TV One 16-29", 3, 4 + 29 - 16), "C");
    // The days of the second half have no columns on the first sheet.
    EXPECT_EQ(workbook_cell_text(filled, "TV One", 3, 3 + 20), "None");
}

TEST(Filling, SpotWithoutCellEndsTheRun) {
    temp_folder folder;
    campaign_fixture campaign = default_campaign();
    // The 12th is a Monday; the only row is for weekends.
    campaign.plan_sheets = {{"Plan", {{"TV One", "Night Film", "21:30-23:00", 12, "A"}}}};
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.path());
    write_blank(folder.file("blank_alpha.xlsx"), "TV One", {{"6,7", "Night Film", "21:30"}});

    program_result result = run_tvdispo(folder.path());

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error,
              "There is no appropriate cell to write spot A for date 2024-02-12 00:00:00, interval "
              "21.5-23.0, television tv one and show night film.\n");
    EXPECT_THAT(result.standard_output, HasSubstr("Filling disposition for tv tv one.\n"));
    EXPECT_THAT(only_log(folder.path()), Not(HasSubstr("There is no appropriate cell")));
}

}  // namespace
}  // namespace tvdispo::testing
