// The two refusals of a run: logged as errors, exit status 1, no output.
#include <gtest/gtest.h>

#include <string>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

const std::string incomplete =
    "Error: Client name, brand name, campaign name, start and end campaign date, and spot info are "
    "mandatory. They should be supplied inside cover page sheet of the plan.\n";
const std::string two_months =
    "Error: Start and end date of campaign must belong to the same month.\n";

void expect_refusal(const campaign_fixture& campaign, const std::string& output,
                    const std::string& what) {
    temp_folder folder;
    write_campaign(campaign, folder.path());
    program_result result = run_tvdispo(folder.path());
    EXPECT_EQ(result.exit_status, 1) << what;
    EXPECT_EQ(result.standard_output, output) << what;
    EXPECT_EQ(result.standard_error, "") << what;
    EXPECT_EQ(only_log(folder.path()), output) << what;
    for (const std::string& name : files_in(folder.path())) {
        EXPECT_FALSE(name.starts_with("Dispozicija")) << what << ": " << name;
    }
}

TEST(Refusal, IncompleteCoverPage) {
    campaign_fixture base = default_campaign();
    campaign_fixture no_client = base, no_brand = base, no_campaign = base, no_spots = base;
    no_client.client = "";
    no_brand.brand = "";
    no_campaign.campaign = "";
    no_spots.spots_info = {};
    for (const auto& [campaign, what] : {std::pair{no_client, "client"},
                                         {no_brand, "brand"},
                                         {no_campaign, "campaign"},
                                         {no_spots, "spots"}}) {
        expect_refusal(campaign, incomplete, what);
    }
}

TEST(Refusal, PlanWithoutCoverPageIsStillWalked) {
    campaign_fixture campaign = default_campaign();
    campaign.write_cover = false;
    campaign.other_sheets = {"Notes"};
    expect_refusal(campaign,
                   "Warning: There is no plan configuration for sheet Notes\n" + incomplete,
                   "no cover page");
}

TEST(Refusal, StartAndEndInDifferentMonths) {
    campaign_fixture campaign = default_campaign();
    campaign.start = {2024, 1, 31};
    campaign.end = {2024, 2, 1};
    expect_refusal(campaign, two_months, "January to February");
}

}  // namespace
}  // namespace tvdispo::testing
