#include "cells/file_writing.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tvdispo {

// A write may take fewer bytes than asked (a pipe, a full disk, a signal),
// so the rest is offered again until all went or the system refuses.
bool file_write_all(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = ::write(file, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0) {
            errno = EIO;  // nothing taken and no reason given: not worth waiting on
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace tvdispo
