#pragma once
// The campaign folder that a command line names: a folder, or its config.json,
// dropped on the program or given to it by a shortcut or "Send to", so that a
// planner needs no command prompt to run in the right folder.

#include <string>

namespace tvdispo {

struct campaign_folder_choice {
    std::string folder;   // the folder to run in; empty when `refusal` is set
    std::string refusal;  // why the argument names no campaign folder, for the planner
};

// The folder that `argument` names: the argument itself when it is a folder;
// the folder that holds it when it is a file named config.json (in any letter
// case, and config.json.txt, the name Notepad may have given it, whose run
// then tells that config.json is missing); a config.json named in another
// letter case than the folder's config.json, on a file system that tells cases
// apart, names that folder too. Anything else gets a refusal that says what to
// give instead (for a config.json missing from a folder that exists: that the
// folder holds none, or that config.json.txt stands there). Nothing is read or
// written.
campaign_folder_choice campaign_folder_of(const std::string& argument);

// Makes `folder` the working folder for the rest of the run. Fatal error
// naming the folder when it cannot be entered.
void campaign_folder_enter(const std::string& folder);

}  // namespace tvdispo
