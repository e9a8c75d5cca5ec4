#pragma once
// Opening files by their UTF-8 paths as plain descriptors that helper
// programs do not inherit, and reading, writing and closing them.

#include <cstddef>
#include <string>
#include <string_view>

namespace tvdispo {

// Opens `path` for reading, never blocking on a FIFO or a device. Returns the
// descriptor, or -1 with errno telling why.
int file_open_reading(const std::string& path);

// Opens `path` for appending, creating it (readable and writable as the
// system's defaults allow) when missing. A symbolic link at `path` is not
// followed: -1 with errno ELOOP. Returns the descriptor, or -1 with errno
// telling why.
int file_open_appending(const std::string& path);

// Whether the open descriptor `file` is a regular file (not a folder, FIFO or
// device); false when that cannot be told.
bool file_is_regular(int file);

// One read of at most `size` bytes from the open descriptor `file` into
// `buffer`, and one write of at most `size` bytes from it: the count moved
// (0 at the end of the file), or -1 with errno telling why.
long long file_read_some(int file, char* buffer, std::size_t size);
long long file_write_some(int file, const char* buffer, std::size_t size);

// Reads from the open descriptor `file` onto the end of `bytes` until the
// file ends or `bytes` holds `most` bytes, going on after short reads and
// interruptions. False on a failure, with errno telling why; what was read
// before it stays in `bytes`.
bool file_read_up_to(int file, std::string& bytes, std::size_t most);

// Writes every byte of `bytes` to the open descriptor `file`, going on after
// short writes and interruptions. False on the first failure, with errno
// telling why (a write that takes nothing counts as a failure); what was
// written before it stays written.
bool file_write_all(int file, std::string_view bytes);

// Closes the descriptor. False with errno telling why: some file systems
// tell a failed write only here.
bool file_close(int file);

}  // namespace tvdispo
