// The run's private folders (the booking report's while it is built) live
// under the system's temporary folder and never outlive the run, whatever
// ends it: here a log that cannot be written, a refusal and a normal run,
// each with a temporary folder of its own to look into afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {
namespace {

namespace fs = std::filesystem;

// The log's name for a run started `seconds_ahead` from now.
std::string log_name_at(int seconds_ahead) {
    std::time_t when = std::time(nullptr) + seconds_ahead;
    char name[64];
    std::strftime(name, sizeof name, "log_%Y_%m_%d_%H_%M_%S.txt", std::localtime(&when));
    return name;
}

// Where the system's temporary folder is taken from.
std::vector<std::string> temporary_folder_at(const std::string& path) {
#ifdef _WIN32
    return {"TMP=" + path, "TEMP=" + path};
#else
    return {"TMPDIR=" + path};
#endif
}

TEST(PrivateFolders, AreRemovedWhateverEndsTheRun) {
    struct ending {
        const char* what;
        std::function<void(campaign_fixture&)> change_campaign;
        std::function<void(const temp_folder&)> change_folder;
        int exit_status;
    };
    const ending endings[] = {
        {"a log that cannot be written", nullptr,
         [](const temp_folder& folder) {
             // A folder at the log's name for every second the run may start in.
             for (int second = -1; second <= 60; ++second)
                 fs::create_directories(folder.file(log_name_at(second)));
         },
         1},
        {"a refused campaign", [](campaign_fixture& c) { c.client = ""; }, nullptr, 1},
        {"a complete run", nullptr, nullptr, 0},
    };
    for (const ending& each : endings) {
        SCOPED_TRACE(each.what);
        temp_folder folder, temporary;
        campaign_fixture campaign = default_campaign();
        campaign.general_extra_json = "\"file_report\": \"report.xlsx\"";
        if (each.change_campaign)
            each.change_campaign(campaign);
        write_campaign(campaign, folder.path());
        if (each.change_folder)
            each.change_folder(folder);
        program_result result =
            run_tvdispo(folder.path(), {}, temporary_folder_at(temporary.path().string()));
        EXPECT_EQ(result.exit_status, each.exit_status) << result.standard_error;
        EXPECT_TRUE(fs::is_regular_file(folder.file("report.xlsx")));
        EXPECT_THAT(files_in(temporary.path()), ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace tvdispo::testing
