#include "platform/file_open.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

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

// The CRT reads at most an unsigned int at a time; steps of 1 MiB, into the
// string itself.
bool file_read_up_to(int file, std::string& bytes, std::size_t most) {
    while (bytes.size() < most) {
        std::size_t held = bytes.size();
        std::size_t step = std::min<std::size_t>(most - held, std::size_t{1} << 20);
        bytes.resize(held + step);
        int count = ::_read(file, bytes.data() + held, static_cast<unsigned>(step));
        bytes.resize(held + (count > 0 ? static_cast<std::size_t>(count) : 0));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
    }
    return true;
}

// A write may take fewer bytes than asked (a full disk), so the rest is
// offered again until all went or the system refuses.
bool file_write_all(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        unsigned step = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        int count = ::_write(file, bytes.data(), step);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0) {
            errno = EIO;  // nothing taken and no reason given: not worth waiting on
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool file_close(int file) {
    return ::_close(file) == 0;
}

}  // namespace tvdispo
