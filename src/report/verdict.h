#pragma once
// The verdict on a run: how many of the plan's spots of the campaign month
// were booked, and for those that were not, why and what to fix. The
// Summary, the report's title and the check's last line all tell it.

#include <cstdint>
#include <string>
#include <vector>

#include "record/run_record.h"

namespace tvdispo {

// Why planned spots were not booked.
enum class loss_cause {
    sheet_without_profile,    // on a plan sheet that sheet_plan_mappings does not name
    station_without_profile,  // their station is not in tv_disp_mappings
    left_of_area,             // labels left of col_min
    right_of_area,            // labels from col_max on
    below_area,               // labels from row_max down
    skipped,                  // of the campaign month, skipped after an earlier month's date
    no_cell,                  // no free cell fits them
    replaced,                 // their station was read again from a later plan sheet
    stopped,                  // lost in the form the run stopped in, or not reached
};

// One reason, with the spots it cost, what happened and what to fix.
struct loss_line {
    loss_cause cause = loss_cause::no_cell;
    std::int64_t count = 0;
    std::string what;
    std::string fix;
};

struct booking_verdict {
    run_outcome outcome = run_outcome::complete;
    bool check = false;
    // The plan's spots of the campaign month: those read and the labels the
    // reading did not visit, but for those dated after the month.
    std::int64_t planned = 0;
    std::int64_t booked = 0;        // placed in a form (a check: in its copy in memory)
    std::int64_t next_month = 0;    // dated after the campaign month, whatever became of them
    std::vector<loss_line> losses;  // in the order of loss_cause; their counts add up
    // Attention items saying that booked spots may stand in other cells
    // than meant: the bookings are counted, but not called sound.
    std::int64_t placement_doubts = 0;
};

// The verdict of `record`.
booking_verdict booking_verdict_of(const run_record& record);

// The verdict in one line: "complete: 54 of 74 planned spots booked; 20 not
// booked", with the next month's spots apart when there are any.
std::string verdict_text(const booking_verdict& verdict);

// The report's title: "Booking report: " (or "Booking check: ") and the verdict.
std::string verdict_title(const booking_verdict& verdict);

// Complete with every planned spot booked and no attention item questioning
// where they stand: the one verdict a planner need not read on.
bool verdict_all_booked(const booking_verdict& verdict);

}  // namespace tvdispo
