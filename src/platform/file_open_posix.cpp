#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tvdispo {

// Non-blocking, so that opening a FIFO returns at once; no controlling terminal.
int file_open_reading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// 0666 less the umask, as any new file of the run.
int file_open_appending(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
}

bool file_is_regular(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

// Read in steps of at most 1 MiB into the string itself, so that a file of
// known size is read without a buffer in between.
bool file_read_up_to(int file, std::string& bytes, std::size_t most) {
    while (bytes.size() < most) {
        std::size_t held = bytes.size();
        std::size_t step = std::min<std::size_t>(most - held, std::size_t{1} << 20);
        bytes.resize(held + step);
        ssize_t count = ::read(file, bytes.data() + held, step);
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

// A write may take fewer bytes than asked (a pipe, a full disk, a signal),
// so the rest is offered again until all went or the system refuses.
bool file_write_all(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = ::write(file, bytes.data(), bytes.size());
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
    return ::close(file) == 0;
}

}  // namespace tvdispo
