// plan_read_timing [ROWS [DAY_COLUMNS [RUNS [SPACING]]]]: how long reading the spots of a
// large plan sheet takes next to merely opening the workbook and parsing the
// sheet. Builds a plan (3,000 rows by 62 day columns by default, one label in
// about every SPACING-th day cell, 8 by default) in a temporary folder, then
// times RUNS rounds of each and prints the medians. Run it from a Release build.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/spot_grid.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace {

using tvdispo::testing::xlsx_builder;

constexpr int first_day_column = 6;  // A station, B show, C time, D days, E position

// A plan sheet: dates in row 2, then one slot per row with its station, show
// and time, and labels spread over the day columns by a fixed pattern.
void write_large_plan(const std::string& path, int rows, int day_columns, int spacing) {
    xlsx_builder builder(path);
    lxw_worksheet* ws = builder.add_sheet("Plan");
    builder.text(ws, 1, 1, "TV plan");
    for (int day = 0; day < day_columns; ++day) {
        std::chrono::year_month_day date{
            std::chrono::sys_days{std::chrono::year{2024} / std::chrono::May / 1} +
            std::chrono::days{day}};
        builder.date(ws, 2, first_day_column + day, static_cast<int>(date.year()),
                     static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())));
    }
    std::uint32_t state = 2024;
    for (int row = 3; row < rows + 3; ++row) {
        builder.text(ws, row, 1, "TV " + std::to_string(row % 40));
        builder.text(ws, row, 2, "Show " + std::to_string(row % 300));
        builder.text(ws, row, 3,
                     std::to_string(6 + row % 17) + ":00-" + std::to_string(7 + row % 17) + ":30");
        builder.text(ws, row, 4, "1,2,3,4,5");
        builder.number(ws, row, 5, row % 9);
        for (int day = 0; day < day_columns; ++day) {
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % spacing == 0) {
                builder.text(ws, row, first_day_column + day, (state >> 8) % 2 ? "A" : "B");
            }
        }
    }
    builder.close();
}

double seconds_of(const std::function<void()>& action) {
    auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = argc > 1 ? std::atoi(argv[1]) : 3000;
    int day_columns = argc > 2 ? std::atoi(argv[2]) : 62;
    int runs = argc > 3 ? std::atoi(argv[3]) : 9;
    int spacing = argc > 4 ? std::atoi(argv[4]) : 8;
    if (rows < 1 || day_columns < 1 || runs < 1 || spacing < 1) {
        std::cerr << "usage: plan_read_timing [ROWS [DAY_COLUMNS [RUNS [SPACING]]]]\n";
        return 2;
    }
    tvdispo::testing::temp_folder folder;
    tvdispo::testing::working_folder cwd(folder.path());  // warnings would log here
    std::string path = folder.file("plan.xlsx");
    write_large_plan(path, rows, day_columns, spacing);

    tvdispo::config conf = tvdispo::parse_config(
        R"({"general": {"row_max": )" + std::to_string(rows + 3) +
        R"(, "col_min": 6, "col_max": )" + std::to_string(first_day_column + day_columns) +
        R"(, "spot_labels": ["A", "B"]},
           "plan": {"col_tv": 1, "col_show": 2, "col_time_int": 3, "time_format": "%H:%M",
                    "col_allowed_days": 4, "col_position": 5}})");
    tvdispo::config_section g_conf = tvdispo::config_section_named(conf, "general");
    tvdispo::config_section p_conf = tvdispo::config_section_named(conf, "plan");

    std::vector<double> open_times, read_times;
    std::size_t spots = 0;
    for (int run = 0; run < runs; ++run) {
        tvdispo::workbook wb;
        std::optional<tvdispo::sheet> ws;
        open_times.push_back(seconds_of([&] {
            wb = tvdispo::open_workbook_cached(path);
            ws = tvdispo::sheet_by_name(wb, "Plan");
            tvdispo::last_stored_row(*ws);  // the sheet is parsed on its first use
        }));
        read_times.push_back(seconds_of([&] {
            tvdispo::station_positions positions =
                tvdispo::extract_target_positions(*ws, g_conf, p_conf);
            spots = 0;
            for (const auto& [tv, list] : positions)
                spots += list.size();
        }));
        tvdispo::close_workbook(wb);
    }
    std::cout << "plan of " << rows << " rows x " << day_columns << " day columns, " << spots
              << " spots, " << runs << " runs\n"
              << "open workbook + parse sheet: median " << median(open_times) * 1000 << " ms\n"
              << "extract_target_positions:    median " << median(read_times) * 1000 << " ms\n";
    return 0;
}
