// Hostile config.json files (and a plan that is no workbook at all), each
// given to the real program in a working folder that holds a sound campaign
// otherwise.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bad_input/bad_input_checks.h"
#include "support/campaign_fixture.h"
#include "support/e2e_run.h"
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

// The config.json of the sound default campaign.
std::string sound_config() {
    return campaign_config_json(default_campaign());
}

std::string deep_nesting(int levels) {
    return "{\"general\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// gtest names the cases by these, instead of dumping their bytes.
void PrintTo(const config_case& each, std::ostream* out) {
    *out << each.name;
}

class config_json : public ::testing::TestWithParam<config_case> {};

TEST_P(config_json, is_refused_with_a_located_message) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    write_file(folder.file("config.json"), GetParam().text);
    watched_run_result result = folder.run(campaign_inputs);
    expect_refused(result, GetParam().what);
    EXPECT_THAT(files_in(folder.work()),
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
        config_case{"row_as_text",
                    replaced(sound_config(), "\"row_max\": 100", "\"row_max\": \"100\""),
                    "row_max"},
        config_case{"row_as_real",
                    replaced(sound_config(), "\"row_max\": 100", "\"row_max\": 100.5"), "row_max"},
        config_case{"row_past_double",
                    replaced(sound_config(), "\"row_max\": 100", "\"row_max\": 1e400"),
                    "config.json: general.row_max is 1e400 (at line"},
        config_case{"row_max_zero", replaced(sound_config(), "\"row_max\": 100", "\"row_max\": 0"),
                    "general.row_max is 0, but rows are counted from 1"},
        config_case{"col_max_negative",
                    replaced(sound_config(), "\"col_max\": 36", "\"col_max\": -3"),
                    "general.col_max is -3, but columns are counted from 1"},
        config_case{"col_min_past_the_last_column",
                    replaced(sound_config(), "\"col_min\": 5", "\"col_min\": 2147483648"),
                    "general.col_min is 2147483648, but the last column of a sheet is 16384"},
        config_case{
            "days_per_sheet_zero",
            replaced(sound_config(), "{\"file_disposition_blank\": \"blank_alpha.xlsx\"",
                     "{\"days_per_sheet\": 0, \"file_disposition_blank\": "
                     "\"blank_alpha.xlsx\""),
            "\"alpha_disp\".days_per_sheet is 0, but it must be a whole number of at least 1"},
        config_case{"days_per_sheet_negative",
                    replaced(sound_config(), "{\"file_disposition_blank\": \"blank_alpha.xlsx\"",
                             "{\"days_per_sheet\": -7, \"file_disposition_blank\": "
                             "\"blank_alpha.xlsx\""),
                    "days_per_sheet is -7"},
        config_case{
            "row_past_64_bits",
            replaced(sound_config(), "\"row_max\": 100", "\"row_max\": 99999999999999999999999"),
            "row_max"},
        config_case{"plan_path_with_nul",
                    replaced(sound_config(), "\"file_plan\": \"plan.xlsx\"",
                             "\"file_plan\": \"plan.xlsx\\u0000../../outside/keep.txt\""),
                    "file_plan"},
        config_case{"plan_path_not_text",
                    replaced(sound_config(), "\"file_plan\": \"plan.xlsx\"",
                             "\"file_plan\": [\"plan.xlsx\"]"),
                    "file_plan"},
        config_case{"deep_nesting", deep_nesting(100'000), "config.json"},
        config_case{"invalid_utf8",
                    replaced(sound_config(), "\"cover\"",
                             "\"co\xff\xfe"
                             "ver\""),
                    "config.json"},
        config_case{
            "lone_surrogate_escape",
            replaced(sound_config(), "\"file_plan\": \"plan.xlsx\"", "\"file_plan\": \"\\ud800\""),
            "config.json"},
        config_case{
            "cover_sheet_not_text",
            replaced(sound_config(), "\"cover_page_sheet\": \"cover\"", "\"cover_page_sheet\": 7"),
            "cover_page_sheet"},
        config_case{
            "compare_with_not_text",
            replaced(sound_config(), "\"row_max\": 100", "\"row_max\": 100, \"compare_with\": 1"),
            "compare_with"},
        config_case{"compare_with_empty",
                    replaced(sound_config(), "\"row_max\": 100",
                             "\"row_max\": 100, \"compare_with\": \"\""),
                    "compare_with"},
        config_case{"compare_with_absolute",
                    replaced(sound_config(), "\"row_max\": 100",
                             "\"row_max\": 100, \"compare_with\": \"/tmp\""),
                    "compare_with"},
        config_case{"compare_with_climbing_out",
                    replaced(sound_config(), "\"row_max\": 100",
                             "\"row_max\": 100, \"compare_with\": \"sent/../..\""),
                    "compare_with"},
        config_case{"compare_with_no_folder",
                    replaced(sound_config(), "\"row_max\": 100",
                             "\"row_max\": 100, \"compare_with\": \"plan.xlsx\""),
                    "compare_with"}),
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
        write_file(folder.file("config.json"), replaced(sound_config(), original, replacement));
        watched_run_result result = folder.run(campaign_inputs);
        expect_contained(result);
        EXPECT_THAT(result.run.exit_status, ::testing::AnyOf(0, 1)) << replacement;
        if (result.run.exit_status == 1) {
            EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr("_max")) << replacement;
        }
    }
}

TEST(config_json_paths, holding_a_nul_are_refused_naming_the_key) {
    for (const char* key : {"file_plan", "file_disposition_blank"}) {
        SCOPED_TRACE(key);
        watched_folder folder;
        write_campaign(default_campaign(), folder.work());
        std::string config =
            std::string(key) == "file_plan"
                ? replaced(sound_config(), "\"plan.xlsx\"", "\"plan.xlsx\\u0000.txt\"")
                : replaced(sound_config(), "\"blank_alpha.xlsx\"",
                           "\"blank_alpha.xlsx\\u0000.txt\"");
        write_file(folder.file("config.json"), config);
        watched_run_result result = folder.run(campaign_inputs);
        expect_refused(result, key);
        expect_no_outputs(folder.work());
    }
}

// A mapping that names a section the file lacks: the message says which
// mapping named it.
TEST(config_json_mappings, naming_missing_sections_are_refused) {
    auto renaming = [](const std::string& from, const std::string& to) {
        return [from, to](const watched_folder& f) {
            write_file(f.file("config.json"), replaced(read_file(f.file("config.json")), from, to));
        };
    };
    const bad_input inputs[] = {
        {"plan profile missing", nullptr, renaming("\"plan_profile\": {", "\"other\": {"),
         "config.json: the section \"plan_profile\" that sheet_plan_mappings names is missing"},
        {"disposition profile missing", nullptr, renaming("\"alpha_disp\":", "\"other\":"),
         "config.json: the section \"alpha_disp\" that tv_disp_mappings names is missing"},
    };
    for (const bad_input& input : inputs)
        expect_fatal(input);
}

// A config.json or a plan that cannot be read at all is refused before the
// run log begins: nothing on standard output, no log file.
TEST(config_json_or_plan_unreadable, is_refused_before_the_log) {
    const bad_input inputs[] = {
        {"no config.json", nullptr,
         [](const watched_folder& f) { std::filesystem::remove(f.file("config.json")); },
         "config.json"},
        {"config.json not JSON", nullptr,
         [](const watched_folder& f) { write_file(f.file("config.json"), "{\"general\": }"); },
         "config.json"},
        {"plan that is no workbook", nullptr,
         [](const watched_folder& f) { write_file(f.file("plan.xlsx"), "not a workbook"); },
         "plan.xlsx"},
    };
    for (const bad_input& input : inputs) {
        SCOPED_TRACE(input.what);
        watched_folder folder;
        write_campaign(default_campaign(), folder.work());
        input.change_folder(folder);
        watched_run_result result = folder.run({"plan.xlsx"});
        expect_refused(result, input.message);
        EXPECT_EQ(result.run.standard_output, "");
        EXPECT_TRUE(log_files_in(folder.work()).empty());
    }
}

}  // namespace
}  // namespace tvdispo::testing
