#include "report/attention_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvdispo {
namespace {

using ::testing::HasSubstr;

// A configuration whose general section, plan profile "grid" and disposition
// profile "alpha_disp" get `general`, `plan` and `disposition` added to keys
// that a run reads; "spare" is a section that no mapping names.
config sample(const std::string& general, const std::string& plan, const std::string& disposition) {
    return parse_config(R"({"general": {"file_plan": "plan.xlsx", "row_max": 20)" + general +
                        R"(}, "sheet_plan_mappings": {"plan": "grid"},
        "tv_disp_mappings": {"tv1": "alpha_disp", "tv2": 7},
        "grid": {"col_tv": 1)" +
                        plan + R"(},
        "alpha_disp": {"col_disp_area_start": 4)" +
                        disposition + R"(},
        "spare": {"anything": 1}})");
}

std::string items_text(const std::vector<attention_item>& items) {
    std::string text;
    for (const attention_item& item : items)
        text += item.what + " | " + item.where + " | " + item.check + "\n";
    return text;
}

TEST(ConfigAttention, SoundConfigurationGivesNothing) {
    EXPECT_EQ(items_text(config_attention(
                  sample(R"(, "file_report": "r.xlsx", "spot_labels": ["A", "a", 1, "1"])",
                         R"(, "no_time": 1, "only_start_time": false)",
                         R"(, "take_first_sheet": true, "just_copy": "yes",
            "color_to_avoid": "FFC0C0C0", "style_ids_to_avoid": [3],
            "row_disp_client": 2, "col_disp_client": 2,
            "file_disposition_blank": "beta.xls", "save_as_legacy": true)"))),
              "");
}

TEST(ConfigAttention, LikelyMistakesAreNamedWithTheirKey) {
    struct case_ {
        std::string general, plan, disposition;
        std::string where, expected;
    };
    std::vector<case_> cases = {
        {"", "", R"(, "style_ids_to_aviod": [3])", "\"alpha_disp\".style_ids_to_aviod (line 4)",
         "did you mean style_ids_to_avoid?"},
        {R"(, "col_mx": 30)", "", "", "general.col_mx (line 1)", "did you mean col_max?"},
        {R"(, "spot_labels": ["A", "B", "A"])", "", "", "general.spot_labels (line 1)",
         "spot_labels lists the text \"A\" more than once"},
        {"", R"(, "colour_of_the_sky": 1)", "", "\"grid\".colour_of_the_sky (line 3)",
         "remove it, or check its spelling"},
        {"", R"(, "no_time": "yes")", "", "\"grid\".no_time (line 3)", "leaves it off"},
        {"", "", R"(, "take_first_sheet": 2)", "\"alpha_disp\".take_first_sheet (line 4)",
         "leaves it off"},
        {"", "", R"(, "just_copy": "false")", "\"alpha_disp\".just_copy (line 4)",
         "switches it on"},
        {"", "", R"(, "tv_separated_to_multiple_sheets": false)",
         "\"alpha_disp\".tv_separated_to_multiple_sheets (line 4)", "switches it on"},
        {"", "", R"(, "color_to_avoid": 12632256)", "\"alpha_disp\".color_to_avoid (line 4)",
         "no cell's fill equals"},
        {"", "", R"(, "color_to_avoid": "C0C0C0")", "\"alpha_disp\".color_to_avoid (line 4)",
         "no cell's fill equals"},
        {"", "", R"(, "style_ids_to_avoid": [])", "\"alpha_disp\".style_ids_to_avoid (line 4)",
         "empty list"},
        {"", "", R"(, "row_disp_brand": 3)", "\"alpha_disp\".row_disp_brand (line 4)",
         "the brand is not written"},
        {"", "", R"(, "save_as_legacy": false, "file_disposition_blank": "a.xls")",
         "\"alpha_disp\".save_as_legacy (line 4)", "switches it on"},
        {R"(, "row_max": 30)", "", "", "general.row_max (line 1)",
         "general.row_max is given 2 times in one object; the run takes the last"},
        {"", "", R"(, "save_as_legacy": true, "file_disposition_blank": "a.xlsx")",
         "\"alpha_disp\".save_as_legacy (line 4)", "switches nothing"},
    };
    for (const case_& each : cases) {
        std::vector<attention_item> items =
            config_attention(sample(each.general, each.plan, each.disposition));
        ASSERT_EQ(items.size(), 1u) << each.where << "\n" << items_text(items);
        EXPECT_EQ(items[0].where, "config.json: " + each.where);
        EXPECT_THAT(items_text(items), HasSubstr(each.expected)) << each.where;
    }
}

// A key given twice is named so that the planner finds each copy: a station
// name with blanks is quoted, and two copies on one line are not "lines 2
// and 2", which would not say which one is read.
TEST(ConfigAttention, RepeatedKeysNameTheirLinesAndWhereTheNameEnds) {
    config conf = parse_config(
        "{\"general\": {\"row_max\": 5, \"row_max\": 6,\n"
        "  \"col_min\": 1,\n  \"col_min\": 2},\n"
        "\"tv_disp_mappings\": {\"tv aurora\": \"a\",\n"
        "  \"tv aurora\": \"b\", \"tv aurora\": \"c\"}}");
    std::vector<std::string> places;
    std::vector<std::string> checks;
    for (const attention_item& item : config_attention(conf)) {
        places.push_back(item.where);
        checks.push_back(item.check);
    }
    EXPECT_EQ(places, (std::vector<std::string>{
                          "config.json: general.row_max (line 1)",
                          "config.json: general.col_min (lines 2 and 3)",
                          "config.json: \"tv_disp_mappings\".\"tv aurora\" (lines 4 and 5)"}));
    EXPECT_EQ(checks, (std::vector<std::string>{
                          "remove the ones you do not mean: only the last one on line 1 is read",
                          "remove the ones you do not mean: only line 3 is read",
                          "remove the ones you do not mean: only the last one on line 5 is read"}));
}

TEST(ConfigAttention, CapitalisedMappingKeysThatNeverMatch) {
    config conf = parse_config(R"({"general": {},
        "sheet_plan_mappings": {"Regional": "grid", "national": "grid"},
        "tv_disp_mappings": {"TV Aurora": "alpha_disp", "tv nova": "alpha_disp", "Šport": 5},
        "grid": {}, "alpha_disp": {}})");
    EXPECT_EQ(
        items_text(config_attention(conf)),
        "The mapping key \"Regional\" has capital letters and never matches | config.json: "
        "sheet_plan_mappings, key \"Regional\" (line 2) | did you mean \"regional\"? plan sheets "
        "are "
        "looked up in lower case\n"
        "The mapping key \"TV Aurora\" has capital letters and never matches | config.json: "
        "tv_disp_mappings, key \"TV Aurora\" (line 3) | did you mean \"tv aurora\"? stations are "
        "looked up in lower case\n"
        "The mapping key \"Šport\" has capital letters and never matches | config.json: "
        "tv_disp_mappings, key \"Šport\" (line 3) | did you mean \"šport\"? stations are looked up "
        "in lower case\n");
}

TEST(ConfigAttention, ClosestKeyOnlyWhenNear) {
    const std::vector<std::string>& known = known_keys(section_kind::disposition_profile);
    EXPECT_EQ(closest_known_key("col_disp_area_strat", known), "col_disp_area_start");
    EXPECT_EQ(closest_known_key("Color_To_Avoid", known), "color_to_avoid");
    EXPECT_EQ(closest_known_key("weather", known), "");
}

TEST(ConfigAttention, MissingSectionsAreLeftToTheRun) {
    EXPECT_TRUE(
        config_attention(parse_config(R"({"general": 3, "tv_disp_mappings": []})")).empty());
}

}  // namespace
}  // namespace tvdispo
