// Blanks not named .xlsx: the filled .xls and the converted, unfilled .xlsx.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/soffice.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string name = "Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024";

std::string label_at(const std::string& path, const campaign_fixture& campaign) {
    fixture_cell where = spot_cell(campaign, campaign.plan_sheets[0].spots[0]);
    return workbook_cell_text(path, where.sheet, where.row, where.column);
}

TEST(LegacyBlank, FillsTheXlsCopyAndLeavesTheConvertedBlankBeside) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    temp_folder folder, system_temp;
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].legacy_blank = true;
    write_campaign(campaign, folder.path());
    std::string blank_before = read_file(folder.file("blank_alpha.xls"));

    program_result result =
        run_tvdispo(folder.path(), {}, {"TMPDIR=" + system_temp.path().string()});

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    EXPECT_THAT(result.standard_output, HasSubstr("Filling disposition for tv tv one.\n"));
    EXPECT_EQ(label_at(folder.file(name + ".xls"), campaign), "A");
    EXPECT_EQ(label_at(folder.file(name + ".xlsx"), campaign), "None");
    EXPECT_EQ(workbook_cell_text(folder.file(name + ".xlsx"), "TV One", 3, 2), "News");
    EXPECT_EQ(read_file(folder.file("blank_alpha.xls")), blank_before);
    EXPECT_TRUE(fs::is_empty(system_temp.path())) << "no temporary folder or profile is left";
}

TEST(LegacyBlank, XlsxUnderAnotherNameNeedsNoLibreOffice) {
    temp_folder folder, no_programs;
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.XLSX";
    write_campaign(campaign, folder.path());

    program_result result = run_tvdispo(folder.path(), {}, {"PATH=" + no_programs.path().string()});

    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(label_at(folder.file(name + ".xls"), campaign), "A");
    EXPECT_EQ(read_file(folder.file(name + ".xlsx")), read_file(folder.file("blank_alpha.XLSX")));
}

// The blank needs only the legacy format's signature to be taken for one, so
// this runs where LibreOffice is not installed too.
TEST(LegacyBlank, WithoutLibreOfficeEndsWithClearMessage) {
    temp_folder folder, no_programs;
    campaign_fixture campaign = default_campaign();
    campaign.profiles[0].blank = "blank_alpha.xls";
    campaign.profiles[0].write_blank = false;
    write_campaign(campaign, folder.path());
    write_file(folder.file("blank_alpha.xls"),
               std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13));

    program_result result = run_tvdispo(folder.path(), {}, {"PATH=" + no_programs.path().string()});

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_THAT(result.standard_error, HasSubstr("Legacy .xls blanks need LibreOffice (calc)"));
    EXPECT_FALSE(fs::exists(folder.file(name + ".xlsx")));
    EXPECT_EQ(read_file(folder.file(name + ".xls")), read_file(folder.file("blank_alpha.xls")))
        << "the profile in work leaves its unfilled copy of the blank";
}

}  // namespace
}  // namespace tvdispo::testing
