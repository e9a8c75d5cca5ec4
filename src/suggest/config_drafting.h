#pragma once
// The whole draft of config.json from the plan and the blank forms: the
// detectors' findings put together into the general section, the mappings
// and one profile per distinct plan layout and per blank form.

#include <string>
#include <vector>

#include "suggest/sheet_snapshot.h"
#include "suggest/station_matching.h"
#include "suggest/suggestion.h"

namespace tvdispo {

struct plan_input {
    std::string path;  // as config.json will name it
    std::vector<sheet_snapshot> sheets;
};

// Drafts the configuration. Fatal error, saying what is missing, when no
// configuration can be drafted: the plan has no sheet with a grid of day
// dates and spot labels, or no cover page.
config_draft draft_config(const plan_input& plan, const std::vector<form_input>& forms);

// The positions of the sheets of `sheets` that hold a day grid (day_header).
std::vector<int> grid_sheet_positions(const std::vector<sheet_snapshot>& sheets);

// The profile name for a form, from its file name without the words that
// every blank's name has ("blank", "form", "template"): blank_alpha.xlsx
// gives alpha_disp, so that the form's output name shows ALPHA.
std::string form_profile_name(const std::string& path);

}  // namespace tvdispo
