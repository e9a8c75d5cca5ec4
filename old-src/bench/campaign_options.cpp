#include "campaign_options.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// Reads the value of flag `name` as a number, or fails with the usage text.
double flag_number(const std::string& name, const std::string& value) {
    try {
        std::size_t used = 0;
        double number = std::stod(value, &used);
        if (used == value.size())
            return number;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("flag " + name + " needs a number, not '" + value + "'");
}

}  // namespace

const char* const usage_text =
    "usage: generate_campaign --out DIR [--scale X] [--stations N] [--plan-sheets N]\n"
    "         [--plan-rows N] [--spots N] [--programme-rows N] [--stations-per-profile N]\n"
    "         [--year Y] [--month M] [--next-month-days N] [--seed N] [--report NAME]\n"
    "--scale multiplies the stations, the plan rows and the spots (profiles follow).\n";

// Parses the command line into options; unknown flags are errors.
options parse_options(int argc, char** argv) {
    options parsed;
    std::map<std::string, int*> whole = {{"--stations", &parsed.stations},
                                         {"--plan-sheets", &parsed.plan_sheets},
                                         {"--plan-rows", &parsed.plan_rows},
                                         {"--spots", &parsed.spots},
                                         {"--programme-rows", &parsed.programme_rows},
                                         {"--stations-per-profile", &parsed.stations_per_profile},
                                         {"--year", &parsed.year},
                                         {"--month", &parsed.month},
                                         {"--next-month-days", &parsed.next_month_days}};
    for (int index = 1; index < argc; index += 2) {
        std::string name = argv[index];
        if (name == "--help")
            throw std::runtime_error("");
        if (index + 1 >= argc)
            throw std::runtime_error("flag " + name + " needs a value");
        std::string value = argv[index + 1];
        if (name == "--out") {
            parsed.out = value;
        } else if (name == "--scale") {
            parsed.scale = flag_number(name, value);
        } else if (name == "--report") {
            parsed.report = value;
        } else if (name == "--seed") {
            parsed.seed = static_cast<std::uint64_t>(flag_number(name, value));
        } else if (whole.count(name) != 0) {
            *whole[name] = static_cast<int>(flag_number(name, value));
        } else {
            throw std::runtime_error("unknown flag " + name);
        }
    }
    if (parsed.out.empty())
        throw std::runtime_error("--out is required");
    return parsed;
}

// Applies --scale to the sizes that grow with the campaign.
void apply_scale(options& chosen) {
    auto scaled = [&](int base) {
        return std::max(1, static_cast<int>(std::lround(base * chosen.scale)));
    };
    chosen.stations = scaled(chosen.stations);
    chosen.plan_rows = scaled(chosen.plan_rows);
    chosen.spots = scaled(chosen.spots);
}

// Rejects sizes for which the campaign's layout does not work.
void check_options(const options& chosen) {
    auto require = [](bool holds, const std::string& message) {
        if (!holds)
            throw std::runtime_error(message);
    };
    require(chosen.month >= 1 && chosen.month <= 12, "--month must be 1 to 12");
    require(chosen.plan_sheets >= 1, "--plan-sheets must be at least 1");
    require(chosen.stations >= chosen.plan_sheets, "need at least one station per plan sheet");
    require(chosen.stations_per_profile >= 1, "--stations-per-profile must be at least 1");
    require(chosen.stations % chosen.stations_per_profile == 0,
            "--stations must be a multiple of --stations-per-profile");
    require(chosen.plan_rows >= chosen.stations * 8, "need at least 8 plan rows per station");
    require(chosen.programme_rows >= 60, "--programme-rows must be at least 60");
    require(chosen.next_month_days >= 0 && chosen.next_month_days <= 27,
            "--next-month-days must be 0 to 27");
}

}  // namespace bench
