#pragma once
// One run of tvdispo from start to end, in the working folder.

namespace tvdispo {

// Holds the working folder's lock (folder_lock.h) for the whole run, so that
// a second run meanwhile is refused; reads config.json and the plan, checks and logs the campaign, groups the
// stations by disposition profile and makes one filled output workbook per
// profile. Returns 0 after a complete run (also when nothing was to be made)
// and 1 after a refusal, whose reason is logged. Fatal errors pass through to
// the caller; what was saved before them stays.
int run_driver();

}  // namespace tvdispo
