#include "platform/file_durability.h"

#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/windows_errors.h"

namespace tvdispo {

bool file_flush(int file) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    if (FlushFileBuffers(handle))
        return true;
    errno = errno_from_windows(GetLastError());
    return false;
}

// The move that places a file is asked to write through (temporary_files),
// so there is nothing left to flush.
void folder_flush(const std::string&) {}

// A new file takes the permissions its folder hands down.
bool file_take_permissions(int, const std::string&, unsigned) {
    return true;
}

}  // namespace tvdispo
