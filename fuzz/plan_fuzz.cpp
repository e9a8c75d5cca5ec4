// Fuzz target: arbitrary bytes as the plan workbook, read as a run reads it
// with the demo's configuration: the cover page through
// extract_cover_page_info, every other sheet through extract_target_positions.
// The run log's warnings go to /dev/null (a link at the log's name in a
// private working folder); run with -close_fd_mask=1 to keep stdout quiet.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cells/unicode_text.h"
#include "cells/workbook.h"
#include "config/config.h"
#include "fuzz_support.h"
#include "log/run_log.h"
#include "plan/cover_page.h"
#include "plan/spot_grid.h"

using namespace tvdispo;
using tvdispo::fuzzing::tolerate_refusal;

namespace {

// The demo's general section and plan profile.
const char demo_config[] = R"({
  "general": {
    "file_plan": "plan.xlsx", "cover_page_sheet": "Cover",
    "client_name_row": 3, "client_name_col": 2, "brand_name_row": 4, "brand_name_col": 2,
    "campaign_name_row": 5, "campaign_name_col": 2, "start_date_row": 6, "start_date_col": 2,
    "end_date_row": 7, "end_date_col": 2, "spots_info_row_start": 10,
    "spots_info_name_col": 2, "spots_info_duration_col": 3,
    "spot_labels": ["A", "B"], "row_max": 200, "col_min": 6, "col_max": 39
  },
  "grid_plan": {
    "col_tv": 1, "col_show": 2, "col_time_int": 3, "time_format": "%H:%M",
    "col_allowed_days": 4, "col_position": 5
  }
})";

std::filesystem::path working_folder;

// Removes the private working folder when the fuzzer ends normally.
void remove_working_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(working_folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    working_folder =
        std::filesystem::temp_directory_path() / ("tvdispo_plan_fuzz_" + std::to_string(getpid()));
    const std::filesystem::path& folder = working_folder;
    std::filesystem::create_directories(folder);
    std::atexit(remove_working_folder);
    std::filesystem::current_path(folder);
    std::error_code ignored;
    std::filesystem::create_symlink("/dev/null", log_file_name(), ignored);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const config conf = parse_config(demo_config);
    static const config_section g_conf = config_section_named(conf, "general");
    static const config_section p_conf = config_section_named(conf, "grid_plan");
    const std::string& path = tvdispo::fuzzing::fuzz_file_with(data, size, ".xlsx");
    tolerate_refusal([&] {
        workbook plan = open_workbook_cached(path);
        for (int position = 0; position < sheet_count(plan); ++position) {
            tolerate_refusal([&] {
                sheet ws = sheet_at(plan, position);
                if (lower_unicode(sheet_title(ws)) == "cover")
                    extract_cover_page_info(ws, g_conf);
                else
                    extract_target_positions(ws, g_conf, p_conf);
            });
        }
    });
    return 0;
}
