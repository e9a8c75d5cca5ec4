#pragma once
// The generator's command line: the sizes and the calendar month of the
// campaign to write, and the folder to write it into.

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

struct options {
    std::filesystem::path out;
    double scale = 1.0;
    int stations = 40;
    int plan_sheets = 2;
    int plan_rows = 3000;
    int spots = 25000;
    int programme_rows = 300;
    int stations_per_profile = 2;
    int year = 2025;
    int month = 7;
    int next_month_days = 7;  // days of the next month that carry spots
    std::uint64_t seed = 7;
    std::string report;  // general.file_report when not empty
};

// The usage text, shown with --help and after any error.
extern const char* const usage_text;

// Parses the command line into options; unknown flags, flags without a
// value and values that are no number throw std::runtime_error (an empty
// message for --help).
options parse_options(int argc, char** argv);

// Applies --scale to the sizes that grow with the campaign.
void apply_scale(options& chosen);

// Throws std::runtime_error for sizes for which the campaign's layout does
// not work.
void check_options(const options& chosen);

}  // namespace bench
