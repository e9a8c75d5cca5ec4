#pragma once
// Opening files by their UTF-8 paths as plain descriptors that helper
// programs do not inherit.

#include <string>

namespace tvdispo {

// Opens `path` for reading, never blocking on a FIFO or a device. Returns the
// descriptor, or -1 with errno telling why.
int file_open_reading(const std::string& path);

// Opens `path` for appending, creating it (readable and writable as the
// system's defaults allow) when missing. Returns the descriptor, or -1 with
// errno telling why.
int file_open_appending(const std::string& path);

// Whether the open descriptor `file` is a regular file (not a folder, FIFO or
// device); false when that cannot be told.
bool file_is_regular(int file);

}  // namespace tvdispo
