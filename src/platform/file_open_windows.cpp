#include "platform/file_open.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>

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
