#pragma once
// The generator's own model of a full run: it places every spot of a profile
// as the booking rules say and lists every cell that the run writes into
// the profile's output.

#include "campaign_model.h"
#include "expected_cells.h"

namespace bench {

struct placement_counts {
    long spots = 0;
    long exact = 0;
    long relaxed = 0;
    long next_sheet = 0;
    long skipped = 0;
};

// Everything a full run writes into one profile's output, adding its spots
// to `counts`. Throws std::runtime_error when a spot would find no cell or a
// next-month spot would be placed.
expected_output expect_output(const campaign& plan, const profile& form, placement_counts& counts);

}  // namespace bench
