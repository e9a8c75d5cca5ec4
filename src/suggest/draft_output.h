#pragma once
// The draft as text: the JSON of config.suggested.json, and the listing that
// tells a planner, per section and key, the value, its evidence and how sure
// it is, and what is left to decide.

#include <string>

#include "suggest/suggestion.h"

namespace tvdispo {

// config.json as the draft has it: one key per line, the sections in order.
std::string draft_json(const config_draft& draft);

// The listing, ending with what to do next with `written` (the file's name).
std::string draft_listing(const config_draft& draft, const std::string& written);

}  // namespace tvdispo
