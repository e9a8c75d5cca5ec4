#pragma once
// The plan workbook: cover page, plan sheets and a notes sheet that no
// profile maps.

#include <filesystem>

#include "campaign_model.h"

namespace bench {

// Writes the plan of `plan` at `path`.
void write_plan(const campaign& plan, const std::filesystem::path& path);

}  // namespace bench
