#pragma once
// A profile's blank disposition workbook: its sheets with captions, the
// information block's labels and the programme grid.

#include <filesystem>

#include "campaign_model.h"

namespace bench {

// Writes the blank of profile `form` at `path`.
void write_blank(const campaign& plan, const profile& form, const std::filesystem::path& path);

}  // namespace bench
