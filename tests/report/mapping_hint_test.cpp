#include "report/mapping_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvdispo {
namespace {

// The run looks stations and plan sheets up by their key in lower case; the
// hint names the key that was meant, or nothing when none is near.
TEST(MappingHint, NamesTheKeyMeant) {
    config conf = parse_config(R"({"tv_disp_mappings": {"National TV": "a", "tv aurora ": "b",
                                  "channel nova": "c", "sport": "d"}, "other": 3})");
    struct hint_case {
        std::string key;
        std::string hint;
    };
    const std::vector<hint_case> cases = {
        {"national tv",
         "its key \"National TV\" differs in letter case or blanks alone: write \"national tv\""},
        {"tv aurora",
         "its key \"tv aurora \" differs in letter case or blanks alone: write \"tv aurora\""},
        {"chanel nova",
         "its key \"channel nova\" is near: if it is meant, write it \"chanel nova\""},
        {"valley tv", ""},
    };
    for (const hint_case& each : cases)
        EXPECT_EQ(mapping_hint(conf, "tv_disp_mappings", each.key), each.hint) << each.key;
    EXPECT_EQ(mapping_hint(conf, "sheet_plan_mappings", "plan"), "") << "a mapping that is missing";
    EXPECT_EQ(mapping_hint(conf, "other", "plan"), "") << "a mapping that is no object";
}

}  // namespace
}  // namespace tvdispo
