#include "platform/core_count.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tvdispo {

// The machine's count (std::thread::hardware_concurrency) ignores the
// affinity, so a run narrowed to one core would still start workers that
// only take turns with it; Linux tells the affinity itself.
std::size_t core_count_usable() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

}  // namespace tvdispo
