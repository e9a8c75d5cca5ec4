#pragma once
// The one exception type for errors that end the run. It is thrown where the
// fault is found, with a message a planner can act on (the file, the sheet,
// the cell or the config key, and what was expected), and caught only in main,
// which prints it on stderr and exits 1.

#include <stdexcept>
#include <string>

namespace tvdispo {

struct fatal_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace tvdispo
