#pragma once
// Files that are no regular files, for the inputs that must be refused.

#include <string>

namespace tvdispo::testing {

// A device that a path names on this system: /dev/zero on POSIX, NUL on
// Windows (in every folder).
std::string irregular_file_device();

// Makes a FIFO at `path`; false where the system has none (Windows).
bool irregular_file_make_fifo(const std::string& path);

}  // namespace tvdispo::testing
