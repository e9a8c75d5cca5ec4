#include "platform/file_error_text.h"

#include <cerrno>
#include <cstring>

namespace tvdispo {

bool file_error_is_in_use(int error) {
#ifdef ETXTBSY
    if (error == ETXTBSY)
        return true;
#endif
    return error == EBUSY;
}

// The planner can act on a held file; the system's own words for it
// ("Device or resource busy") say nothing of the program that holds it.
std::string file_error_text(int error, const std::string& file) {
    if (file_error_is_in_use(error))
        return file + " is open in another program (e.g. Excel): close it there and run again";
    return std::strerror(error);
}

}  // namespace tvdispo
