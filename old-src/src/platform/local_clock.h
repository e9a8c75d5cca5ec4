#pragma once
// The local time zone's view of a moment.

#include <ctime>

namespace tvdispo {

// Breaks `moment` down into `local` in the system's local time zone, read
// anew from the system at each call. False when the moment cannot be shown
// (`local` is then left as it was).
bool local_clock_time(std::time_t moment, std::tm& local);

}  // namespace tvdispo
