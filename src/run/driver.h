#pragma once
// One run of tvdispo from start to end, in the working folder.

namespace tvdispo {

// Reads config.json and the plan, checks and logs the campaign, groups the
// stations by disposition profile and makes one filled output workbook per
// profile. Returns 0 after a complete run (also when nothing was to be made)
// and 1 after a refusal, whose reason is logged. Fatal errors pass through to
// the caller; what was saved before them stays.
int run_driver();

}  // namespace tvdispo
