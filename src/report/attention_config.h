#pragma once
// Likely mistakes in config.json that a run accepts without a word: keys that
// nothing reads, optional keys whose value switches nothing or switches on
// what the planner meant to switch off, and mapping keys that never match.

#include <string>
#include <vector>

#include "config/config.h"
#include "record/run_record.h"

namespace tvdispo {

// The kinds of sections a run reads, each with its own keys.
enum class section_kind { general, plan_profile, disposition_profile };

// The keys that a run reads in a section of that kind.
const std::vector<std::string>& known_keys(section_kind kind);

// The known key nearest to `key` in spelling (letters changed, added, left
// out or swapped), or "" when none is near enough to be what was meant.
std::string closest_known_key(const std::string& key, const std::vector<std::string>& known);

// Items for the sections that a run uses: general, and the profiles that
// sheet_plan_mappings and tv_disp_mappings name; then the keys of those two
// mappings that hold a capital letter, which never match. Sections that no
// mapping names are not looked at. Never throws for a missing or ill-kinded
// section or key: the run itself reports those.
std::vector<attention_item> config_attention(const config& conf);

}  // namespace tvdispo
