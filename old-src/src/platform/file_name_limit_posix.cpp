#include "platform/file_name_limit.h"

#include <unistd.h>
#include <climits>

namespace tvdispo {

// The folder's own file system says; NAME_MAX when it does not.
std::size_t file_name_limit(const std::string& folder) {
    long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

}  // namespace tvdispo
