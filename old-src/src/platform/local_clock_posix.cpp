#include "platform/local_clock.h"

namespace tvdispo {

// localtime_r need not read the time zone itself, so tzset reads it first.
bool local_clock_time(std::time_t moment, std::tm& local) {
    tzset();
    std::tm result{};
    if (localtime_r(&moment, &result) == nullptr)
        return false;
    local = result;
    return true;
}

}  // namespace tvdispo
