#include "platform/local_clock.h"

namespace tvdispo {

// The CRT's reentrant form; it takes the time zone from the system (or TZ).
bool local_clock_time(std::time_t moment, std::tm& local) {
    _tzset();
    std::tm result{};
    if (localtime_s(&result, &moment) != 0)
        return false;
    local = result;
    return true;
}

}  // namespace tvdispo
