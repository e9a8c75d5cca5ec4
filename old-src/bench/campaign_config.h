#pragma once
// The campaign's config.json: the general section, the plan profiles and a
// section per disposition profile, by its kind.

#include <filesystem>

#include "campaign_model.h"

namespace bench {

// Writes config.json for `plan` at `path`.
void write_config(const campaign& plan, const std::filesystem::path& path);

}  // namespace bench
