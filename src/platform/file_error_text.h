#pragma once
// A failed file service's reason in a planner's words.

#include <string>

namespace tvdispo {

// True when `error` (an errno value as the file services of this folder
// leave it) means that another program holds the file open or locked: a
// sharing or lock violation on Windows (EBUSY, errno_from_windows), EBUSY or
// ETXTBSY elsewhere.
bool file_error_is_in_use(int error);

// Why a file service failed on `file` with `error`, to follow a message's
// "cannot read ...: ": for a file in use, "FILE is open in another program
// (e.g. Excel): close it there and run again"; else the system's words.
std::string file_error_text(int error, const std::string& file);

}  // namespace tvdispo
