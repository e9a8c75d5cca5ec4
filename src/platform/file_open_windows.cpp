#include "platform/file_open.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/wide_text.h"
#include "platform/windows_errors.h"

namespace tvdispo {

// Binary, so that the bytes are never changed on the way (no CR added or
// taken, no end at a Ctrl-Z). The path is UTF-8: the program's manifest sets
// the process code page to UTF-8, which the CRT's narrow calls follow. The
// CRT tells a file that another program holds as EACCES; the system's own
// code (_doserrno) tells it apart, as EBUSY.
int file_open_reading(const std::string& path) {
    int file = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (file < 0 && errno == EACCES &&
        (_doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION))
        errno = EBUSY;
    return file;
}

// A symbolic link or junction at the path is refused (ELOOP), not followed:
// the file is opened as the reparse point itself, and one that is a reparse
// point is let go. Opened by handle with append access alone, so every write
// lands at the end.
int file_open_appending(const std::string& path) {
    HANDLE handle =
        CreateFileW(wide_from_utf8(path).c_str(), FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errno_from_windows(GetLastError());
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION facts{};
    if (!GetFileInformationByHandle(handle, &facts) ||
        (facts.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(handle);
        errno = ELOOP;
        return -1;
    }
    int file =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_APPEND | _O_BINARY);
    if (file < 0)
        CloseHandle(handle);
    return file;
}

bool file_is_regular(int file) {
    struct _stat64 status {};
    return ::_fstat64(file, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

// The CRT moves at most an unsigned int at a time.
long long file_read_some(int file, char* buffer, std::size_t size) {
    return ::_read(file, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

long long file_write_some(int file, const char* buffer, std::size_t size) {
    return ::_write(file, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

bool file_close(int file) {
    return ::_close(file) == 0;
}

}  // namespace tvdispo
