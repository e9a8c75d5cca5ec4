#pragma once
// Which blank form, and which of its sheets, serves each station of the plan:
// a sheet named like the station (as the run matches it), or a form whose
// sheets are named after no station and that names the station in its file
// name or in its cells.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "suggest/sheet_snapshot.h"
#include "suggest/suggestion.h"

namespace tvdispo {

struct form_input {
    std::string path;  // as config.json will name it
    std::vector<sheet_snapshot> sheets;
    std::vector<int> grid_sheets;  // positions of the sheets with a day grid
};

struct station_match {
    std::string station;  // the station key (trimmed, lower case)
    int form = -1;        // index into the forms; -1: none
    bool by_sheet_name = false;
    std::string evidence;
    confidence sure = confidence::sure;
    std::vector<int> other_forms;  // for a guess
};

// The form of each station key of `stations`, in their order. `shows` gives
// the show keys that the plan lists for a station key: a form whose sheets
// are named after no station serves the station whose shows its programme
// rows hold.
std::vector<station_match> match_stations(
    const std::vector<std::string>& stations, const std::vector<form_input>& forms,
    const std::map<std::string, std::set<std::string>>& shows = {});

// The station key of a station text: trimmed and lower case, as the run files it.
std::string station_key(const std::string& text);

// Letters and digits of `text` in lower case, for loose comparisons of names.
std::string loose_name(const std::string& text);

}  // namespace tvdispo
