#include "platform/core_count.h"

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <thread>

namespace tvdispo {

// The machine's count (std::thread::hardware_concurrency) ignores the
// process's affinity mask, which start /affinity or a job object narrows.
std::size_t core_count_usable() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::bitset<sizeof(DWORD_PTR) * 8>(process).count();
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

}  // namespace tvdispo
