#include "platform/file_open.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace tvdispo {

// Binary, so that the bytes are never changed on the way (no CR added or
// taken, no end at a Ctrl-Z). The path is UTF-8: the program's manifest sets
// the process code page to UTF-8, which the CRT's narrow calls follow.
int file_open_reading(const std::string& path) {
    return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int file_open_appending(const std::string& path) {
    return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
}

bool file_is_regular(int file) {
    struct _stat64 status {};
    return ::_fstat64(file, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

}  // namespace tvdispo
