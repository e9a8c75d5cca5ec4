// generate_campaign: writes a large synthetic campaign (config.json, the plan
// workbook and the blank dispositions) into a folder, for the benchmark.
//
// The workbooks are written with libxlsxwriter, never with tvdispo's own code,
// so that the benchmark does not rest on what it measures. The generator also
// places every spot itself, by its own model of the booking rules, to check
// that the campaign is sound (every spot finds a cell; the next month's spots
// are skipped) and to write bench_expected.tsv: every cell that a full run
// writes, for the floor program and for the output check.
//
// The campaign's parts: campaign_options (the command line), campaign_model
// (stations, profiles, plan rows, spots), campaign_placement (the model of a
// run), and the writers campaign_config, campaign_plan_workbook and
// campaign_blank_workbook; bench_expected.tsv is written by expected_cells.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "campaign_blank_workbook.h"
#include "campaign_config.h"
#include "campaign_model.h"
#include "campaign_options.h"
#include "campaign_placement.h"
#include "campaign_plan_workbook.h"
#include "expected_cells.h"

namespace {

using namespace bench;
namespace fs = std::filesystem;

// The cells of the plan sheets that hold a value: the header rows, five
// programme cells, the labels and the count formula of each plan row.
long plan_cells(const campaign& plan) {
    long month_starts = std::count_if(plan.days.begin(), plan.days.end(),
                                      [](const calendar_day& day) { return day.day == 1; });
    long header = 5 + 2 * static_cast<long>(plan.days.size()) + month_starts;
    long cells = header * plan.chosen.plan_sheets;
    for (const plan_row& row : plan.rows)
        cells += 6 + std::count_if(row.labels.begin(), row.labels.end(),
                                   [](int label) { return label >= 0; });
    return cells;
}

void print_summary(const campaign& plan, const placement_counts& counts) {
    long plan_spots = 0;
    for (const plan_row& row : plan.rows)
        plan_spots += std::count_if(row.labels.begin(), row.labels.end(),
                                    [](int label) { return label >= 0; });
    std::cout << "campaign: " << plan.stations.size() << " stations on " << plan.chosen.plan_sheets
              << " plan sheets, " << plan.rows.size() << " plan rows, " << plan.days.size()
              << " day columns, " << plan.profiles.size() << " disposition profiles, "
              << plan.chosen.programme_rows << " programme rows per station sheet\n"
              << "spots: " << plan_spots << " in the plan, " << counts.exact + counts.relaxed
              << " placed (" << counts.exact << " by the exact pass, " << counts.relaxed
              << " by the relaxed pass), " << counts.skipped << " skipped as next month's, "
              << counts.next_sheet << " moves to a next sheet\n"
              << "summary stations=" << plan.stations.size() << " plan_rows=" << plan.rows.size()
              << " plan_cells=" << plan_cells(plan) << " spots=" << plan_spots
              << " placed=" << counts.exact + counts.relaxed << " skipped=" << counts.skipped
              << " outputs=" << plan.profiles.size() << "\n";
}

int run(int argc, char** argv) {
    options chosen = parse_options(argc, argv);
    apply_scale(chosen);
    check_options(chosen);
    campaign plan = make_campaign(chosen);
    placement_counts counts;
    std::vector<expected_output> outputs;
    for (const profile& form : plan.profiles)
        outputs.push_back(expect_output(plan, form, counts));
    if (counts.spots == 0 || counts.relaxed == 0 || counts.exact == 0 || counts.skipped == 0)
        throw std::runtime_error("the campaign does not use both passes and the next-month skip");
    fs::create_directories(chosen.out / "blanks");
    write_config(plan, chosen.out / "config.json");
    write_plan(plan, chosen.out / plan_file);
    for (const profile& form : plan.profiles)
        write_blank(plan, form, chosen.out / form.blank_file);
    expected_write({plan_file, outputs}, chosen.out.string());
    print_summary(plan, counts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        if (*error.what() != '\0')
            std::cerr << "generate_campaign: " << error.what() << "\n";
        std::cerr << usage_text;
        return 2;
    }
}
