// Fuzz target: arbitrary bytes as config.json, then the lookups and switch
// rules on the keys a run consults. A refused input is a fatal_error; any
// other exception, a crash or a sanitizer report is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cells/value.h"
#include "config/config.h"
#include "fuzz_support.h"

using namespace tvdispo;
using tvdispo::fuzzing::tolerate_refusal;

namespace {

constexpr std::string_view section_names[] = {"general", "grid_plan", "alpha_disp", ""};
constexpr std::string_view key_names[] = {"row_max",
                                          "col_min",
                                          "file_plan",
                                          "spot_labels",
                                          "take_first_sheet",
                                          "just_copy",
                                          "col_allowed_days",
                                          "col_position",
                                          "row_disp_client",
                                          "time_format",
                                          "no_time",
                                          "days_per_sheet",
                                          "col_disp_area_start",
                                          ""};

// Every lookup and switch rule on one key of a section.
void exercise_key(const config_section& section, std::string_view key) {
    tolerate_refusal([&] { config_has(section, key); });
    tolerate_refusal([&] { config_whole(section, key); });
    tolerate_refusal([&] { config_text(section, key); });
    tolerate_refusal([&] { config_path(section, key); });
    tolerate_refusal([&] { cell_text(config_value(section, key)); });
    tolerate_refusal([&] {
        for (const value& entry : config_value_list(section, key))
            cell_text(entry);
    });
    tolerate_refusal([&] { config_whole_list(section, key); });
    tolerate_refusal([&] { config_equals_true(section, key); });
    tolerate_refusal([&] { config_is_set(section, key); });
    tolerate_refusal([&] { config_above_zero(section, key); });
    tolerate_refusal([&] { config_pair(section, "row_disp_client", key); });
    tolerate_refusal([&] { config_key_name(section, key); });
}

// The lookups of one section, reached by name or through a mapping.
void exercise_section(const config& conf, const std::string& name) {
    tolerate_refusal([&] {
        config_section section = config_section_named(conf, name, "tv_disp_mappings");
        for (std::string_view key : key_names)
            exercise_key(section, key);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tolerate_refusal([&] {
        config conf = parse_config(text);
        for (std::string_view name : section_names)
            exercise_section(conf, std::string(name));
        for (const char* mapping : {"sheet_plan_mappings", "tv_disp_mappings"}) {
            tolerate_refusal([&] {
                auto entry = config_mapping_entry(conf, mapping, "tv aurora");
                if (entry)
                    exercise_section(conf, *entry);
            });
        }
    });
    return 0;
}
