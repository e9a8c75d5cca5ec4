#include "support/irregular_files.h"

#include <sys/stat.h>

namespace tvdispo::testing {

std::string irregular_file_device() {
    return "/dev/zero";
}

bool irregular_file_make_fifo(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace tvdispo::testing
