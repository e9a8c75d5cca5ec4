#pragma once
// What a mapping of config.json holds near a key that the run looked up in it
// and did not find, for the planner to see the slip: a key that differs in
// letter case or blanks alone (the run looks keys up in lower case), or one
// near in spelling.

#include <string>

#include "config/config.h"

namespace tvdispo {

// The hint for `key`, missing from the mapping `mapping` ("tv_disp_mappings"):
// "its key "National TV" differs in letter case or blanks alone: write
// "national tv"", or "its key "nationl" is near: if it is meant, write it
// "national"", or "" when no key is near.
// Never throws: a mapping that is missing or no object gives "".
std::string mapping_hint(const config& conf, const std::string& mapping, const std::string& key);

}  // namespace tvdispo
