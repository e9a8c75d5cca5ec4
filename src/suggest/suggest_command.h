#pragma once
// tvdispo --suggest: drafts config.json from the plan and the blank forms of
// the working folder, writes it as config.suggested.json and prints what it
// found, key by key.

#include <string>
#include <vector>

namespace tvdispo {

// The name of the file the draft is written to, in the working folder.
inline constexpr const char* suggested_file = "config.suggested.json";

// Drafts from `files` (the plan first, then the blanks), or, when it is
// empty, from the workbooks of the working folder: the one with a cover page
// and a grid of day dates is the plan, every other one with a day grid a
// blank. Writes config.suggested.json (replacing it atomically) and nothing
// else. Returns 0 when every key that decides where spots go is sure or
// likely, 3 when one rests on a guess or is missing. Fatal error, with the
// reason, when no configuration can be drafted.
int suggest_run(const std::vector<std::string>& files);

}  // namespace tvdispo
