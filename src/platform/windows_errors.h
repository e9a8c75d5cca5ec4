#pragma once
// The errno value closest to a Windows error code, so that the callers of
// the platform services read one kind of error on every system. For the
// Windows sources of this folder alone.

#include <string>

namespace tvdispo {

// EACCES for denied access, EBUSY for sharing and lock violations (a file that
// another program holds, file_error_text.h), ENOENT for a missing file
// or folder, EEXIST, ENOSPC, ENAMETOOLONG; EIO for the rest.
int errno_from_windows(unsigned long error);

// The system's own words for a Windows error code, in the language of the
// system, without its line end; "error N" only where it has none.
std::string windows_error_text(unsigned long error);

}  // namespace tvdispo
