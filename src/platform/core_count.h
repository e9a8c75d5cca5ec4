#pragma once
// How many cores the run may use, for work that only pays beside the run
// when another core takes it.

#include <cstddef>

namespace tvdispo {

// The cores that the system lets this process run on (its processor
// affinity, which `taskset`, a job object or a container narrows), at least
// 1; the machine's count when the affinity cannot be read.
std::size_t core_count_usable();

}  // namespace tvdispo
