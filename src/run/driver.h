#pragma once
// One run of tvdispo from start to end, in the working folder.

namespace tvdispo {

struct run_options {
    // Everything a run does, in memory, writing nothing but the booking report
    // (when general.file_report is set): no form, no converted copy, no log
    // file, no lock. It goes on past what would stop a run and prints, after
    // the run's messages, a table per station, every problem and every
    // attention item. Returns 0 when a run would complete, 1 when it would not.
    bool check = false;
};

// Holds the working folder's lock (folder_lock.h) for the whole run, so that
// a second run meanwhile is refused; reads config.json and the plan, checks and logs the campaign,
// groups the stations by disposition profile and makes one filled output workbook per profile.
// Returns 0 after a complete run (also when nothing was to be made) and 1 after a refusal, whose
// reason is logged. Fatal errors pass through to the caller; what was saved before them stays. With
// general.file_report the booking report is written at the very end, also after a refusal or before
// a fatal error goes on, and "Booking report: NAME" is printed.
int run_driver(const run_options& options = {});

}  // namespace tvdispo
