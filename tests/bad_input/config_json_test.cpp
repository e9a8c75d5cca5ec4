// Hostile config.json files, each given to the real program in a working
// folder that holds a sound campaign otherwise.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bad_input/bad_input_checks.h"
#include "support/campaign_fixture.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"

namespace tvdispo::testing {
namespace {

const std::vector<std::string> campaign_inputs = {"plan.xlsx", "blank_alpha.xlsx"};

struct config_case {
    std::string name;
    std::string text;  // config.json
    std::string what;  // what the message must name
};

// The campaign's config.json with `from` replaced by `to` (once).
std::string config_with(const std::string& from, const std::string& to) {
    std::string text = campaign_config_json(default_campaign());
    std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("config.json lacks " + from);
    return text.replace(at, from.size(), to);
}

std::string deep_nesting(int levels) {
    return "{\"general\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

class config_json : public ::testing::TestWithParam<config_case> {};

TEST_P(config_json, is_refused_with_a_located_message) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    write_file(folder.file("config.json"), GetParam().text);
    watched_run_result result = folder.run(campaign_inputs);
    expect_refused(result, GetParam().what);
    EXPECT_THAT(file_names_in(folder.work()),
                ::testing::Not(::testing::Contains(::testing::StartsWith("Dispozicija"))));
}

INSTANTIATE_TEST_SUITE_P(
    cases, config_json,
    ::testing::Values(
        config_case{"empty", "", "config.json"},
        config_case{"blanks_only", " \n\t\n", "config.json"},
        config_case{"not_json", "{general: {file_plan: plan.xlsx}}", "config.json"},
        config_case{"cut_short", "{\"general\": {\"file_plan\": \"plan.x", "config.json"},
        config_case{"top_level_list", "[{\"general\": {}}]", "config.json"},
        config_case{"top_level_text", "\"general\"", "config.json"},
        config_case{"general_not_object", "{\"general\": [1, 2]}", "general"},
        config_case{"row_as_text", config_with("\"row_max\": 100", "\"row_max\": \"100\""),
                    "row_max"},
        config_case{"row_as_real", config_with("\"row_max\": 100", "\"row_max\": 100.5"),
                    "row_max"},
        config_case{"row_past_double", config_with("\"row_max\": 100", "\"row_max\": 1e400"),
                    "config.json"},
        config_case{"row_past_64_bits",
                    config_with("\"row_max\": 100", "\"row_max\": 99999999999999999999999"),
                    "row_max"},
        config_case{"plan_path_with_nul",
                    config_with("\"file_plan\": \"plan.xlsx\"",
                                "\"file_plan\": \"plan.xlsx\\u0000../../outside/keep.txt\""),
                    "file_plan"},
        config_case{"plan_path_not_text",
                    config_with("\"file_plan\": \"plan.xlsx\"", "\"file_plan\": [\"plan.xlsx\"]"),
                    "file_plan"},
        config_case{"deep_nesting", deep_nesting(100'000), "config.json"},
        config_case{"invalid_utf8",
                    config_with("\"cover\"",
                                "\"co\xff\xfe"
                                "ver\""),
                    "config.json"},
        config_case{"lone_surrogate_escape",
                    config_with("\"file_plan\": \"plan.xlsx\"", "\"file_plan\": \"\\ud800\""),
                    "config.json"},
        config_case{"cover_sheet_not_text",
                    config_with("\"cover_page_sheet\": \"cover\"", "\"cover_page_sheet\": 7"),
                    "cover_page_sheet"}),
    [](const ::testing::TestParamInfo<config_case>& info) { return info.param.name; });

TEST(config_json_missing, is_refused_naming_the_file) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    std::filesystem::remove(folder.file("config.json"));
    expect_refused(folder.run(campaign_inputs), "config.json");
}

TEST(config_json_folder, standing_at_its_name_is_refused) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    std::filesystem::remove(folder.file("config.json"));
    std::filesystem::create_directory(folder.file("config.json"));
    watched_run_result result = folder.run(campaign_inputs);
    EXPECT_EQ(result.run.exit_status, 1);
    EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr("config.json"));
    EXPECT_FALSE(result.run.timed_out);
    EXPECT_THAT(result.written_outside, ::testing::IsEmpty());
}

// Bounds far past the format's last row and column must neither hang nor
// exhaust memory: the scan visits stored cells, not positions.
TEST(config_json_bounds, far_past_the_format_finish_quickly) {
    const std::pair<std::string, std::string> bounds[] = {
        {"\"row_max\": 100", "\"row_max\": 9223372036854775807"},
        {"\"col_max\": 36", "\"col_max\": 9223372036854775807"}};
    for (const auto& [original, replacement] : bounds) {
        watched_folder folder;
        write_campaign(default_campaign(), folder.work());
        write_file(folder.file("config.json"), config_with(original, replacement));
        watched_run_result result = folder.run(campaign_inputs);
        expect_contained(result);
        EXPECT_THAT(result.run.exit_status, ::testing::AnyOf(0, 1)) << replacement;
        if (result.run.exit_status == 1) {
            EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr("_max")) << replacement;
        }
    }
}

}  // namespace
}  // namespace tvdispo::testing
