#pragma once
// The errno value closest to a Windows error code, so that the callers of
// the platform services read one kind of error on every system. For the
// Windows sources of this folder alone.

namespace tvdispo {

// EACCES for denied access and sharing violations, ENOENT for a missing file
// or folder, EEXIST, ENOSPC, ENAMETOOLONG; EIO for the rest.
int errno_from_windows(unsigned long error);

}  // namespace tvdispo
