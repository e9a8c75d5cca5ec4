#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvdispo {

// Non-blocking, so that opening a FIFO returns at once; no controlling terminal.
int file_open_reading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// 0666 less the umask, as any new file of the run.
// A symlink at the path is refused (ELOOP), not followed: a file planted at
// a name the run is going to take must not lead its lines elsewhere.
int file_open_appending(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0666);
}

bool file_is_regular(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

long long file_read_some(int file, char* buffer, std::size_t size) {
    return ::read(file, buffer, size);
}

long long file_write_some(int file, const char* buffer, std::size_t size) {
    return ::write(file, buffer, size);
}

bool file_close(int file) {
    return ::close(file) == 0;
}

}  // namespace tvdispo
