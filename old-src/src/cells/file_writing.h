#pragma once
// Writing bytes to an open file descriptor (POSIX).

#include <string_view>

namespace tvdispo {

// Writes every byte of `bytes` to the open descriptor `file`, going on after
// short writes and interruptions. False on the first failure, with errno
// telling why (a write that takes nothing counts as a failure); what was
// written before it stays written.
bool file_write_all(int file, std::string_view bytes);

}  // namespace tvdispo
