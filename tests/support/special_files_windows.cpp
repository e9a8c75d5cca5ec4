#include "support/special_files.h"

namespace tvdispo::testing {

std::string special_file_device() {
    return "NUL";
}

bool special_file_make_fifo(const std::string&) {
    return false;
}

}  // namespace tvdispo::testing
