#pragma once
// Likely mistakes around the files that a run reads or replaces without a
// word: a workbook open in an office program (whose unsaved edits the run
// cannot see, or whose earlier form it replaces under that program), and a
// cover page that lacks a value the run needs.

#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "plan/cover_page.h"
#include "record/run_record.h"

namespace tvdispo {

// An item when an office program's lock file stands beside the workbook at
// `path` (".~lock.NAME#", or "~$NAME"): the workbook is open there, and
// edits not saved in it are not what the run reads. Never throws.
std::optional<attention_item> open_elsewhere_attention(const std::string& path);

// An item when such a lock file stands beside the output form at `path`: the
// run replaces the form under the program that has it open, which goes on
// showing the earlier one, and saving it there would put that one back. The
// words of a `check` tell of the run to come. Never throws.
std::optional<attention_item> output_open_elsewhere_attention(const std::string& path, bool check);

// For a refused campaign: one item per cover value that is missing (client,
// brand, campaign, the spot list), naming its cell on the cover page
// `cover_sheet` of `plan_file` and the keys that point there, or one item
// when no sheet is the cover page. Nothing for a cover that has them all.
// Never throws: keys the reading used are read again without a fault.
std::vector<attention_item> cover_attention(const std::optional<cover_page_info>& cover,
                                            const config_section& g_conf,
                                            const std::string& plan_file,
                                            const std::string& cover_sheet);

}  // namespace tvdispo
