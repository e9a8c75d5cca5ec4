#pragma once
// Running out of memory, told as what the run was doing and with which file.

#include <new>
#include <string>

#include "errors/fatal_error.h"

namespace tvdispo {

// Runs `work` and gives its result. Should memory run out on the way
// (std::bad_alloc, which the workbook layer also raises when its libraries
// cannot allocate), the run ends with the fatal error "not enough memory to "
// followed by `what` ("read plan.xlsx, sheet 'Plan 1'"). By then the memory
// of the work that failed has been given back, so the message can be made.
template <typename Work>
decltype(auto) naming_memory_shortage(const std::string& what, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw fatal_error("not enough memory to " + what);
    }
}

}  // namespace tvdispo
