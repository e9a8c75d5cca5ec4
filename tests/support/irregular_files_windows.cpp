#include "support/irregular_files.h"

namespace tvdispo::testing {

std::string irregular_file_device() {
    return "NUL";
}

bool irregular_file_make_fifo(const std::string&) {
    return false;
}

}  // namespace tvdispo::testing
